/*
 * Feeds key codes to the Tastenname overloads and compares the names they return with tables. One
 * parameterised suite builds a QKeyEvent from each row and passes it on with a native schema; the
 * other passes plain numbers together with the layout's own character for the key. Two closing
 * tests sweep ranges of Qt key values against the full vocabulary and check the overload that
 * takes nothing but an event. The rows are plain data, so the X11 and Windows cases run on any
 * host; only the last test depends on the platform the program runs on.
 */
#include "tasten.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <ostream>
#include <set>
#include <string>

namespace spieltafel::qt {
namespace {

// These short names keep a table row on one line. This one stands for an event without modifiers.
constexpr Qt::KeyboardModifiers ohne = Qt::NoModifier;
// Often paired with a key value that Shift has already changed: Shift+1 comes in as Key_Exclam and
// must still give "1" when the native codes are known.
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
// Marks keypad events, but does not decide the name by itself: Key_Delete with this modifier is
// "." with X11 keycode 91 and "Delete" without native codes.
constexpr Qt::KeyboardModifiers ziffernblock = Qt::KeypadModifier;
// No native codes are to be read. The code columns are then 0, except in the row that passes 62
// and 0xffe2 to show that they are ignored and the result is "LeftShift".
constexpr Nativschema keins = Nativschema::keins;
// The scancode column holds the X11 keycode, which stands for the place of the key, and the
// virtual key column holds the keysym.
constexpr Nativschema x11 = Nativschema::x11;
// The scancode column holds the Windows scan code, with 0x100 added for extended keys. That bit
// separates keys sharing a virtual key: with 0x24, scan code 0x147 is "Home" while 0x47 is "7" on
// the keypad.
constexpr Nativschema windows = Nativschema::windows;

// One key press as a platform delivers it. The X11 codes are those seen on Xvfb (see tasten.cpp).
struct Tastenfall {
    // Only a label for the test output; it is never compared, so it can be reworded freely.
    const char* wie;
    // The Qt key as layout, modifiers and NumLock leave it, not the key's place. Keypad 7 arrives
    // as Key_7 or as Key_Home, and both rows expect "7".
    int taste;
    // Goes into the event as it is. It need not agree with the key: Control is pressed here with
    // no modifier set, Shift with its own.
    Qt::KeyboardModifiers modifikatoren;
    // 0 if the platform gives none. It can settle a name alone: X11 keycode 62 with keysym 0 is
    // still "RightShift".
    quint32 scancode;
    // 0 if the platform gives none. It too can be enough alone: Windows 0xa1 with scan code 0 is
    // "RightShift".
    quint32 virtuelleTaste;
    // Says how the two codes above are to be read. The pair 62 and 0xffe2 is "RightShift" as X11
    // but "LeftShift" as Windows or as none.
    Nativschema schema;
    // The expected name. An empty string means that the key has none; such rows belong here as
    // much as the named ones, since a wrong guess would be reported to listeners as another key.
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Tastenfall. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const Tastenfall& f, std::ostream* aus) { *aus << f.wie; }

// Shared by the five tables from EigeneNamen to Unbenannt. A new row in one of them is a new test;
// a new table needs a prefix of its own.
class TastennameTest : public testing::TestWithParam<Tastenfall> {};

// Runs once per row, so a failure names one key and does not hide the rows after it.
TEST_P(TastennameTest, NamesTheKeyOfTheEvent) {
    const Tastenfall& f = GetParam();
    // This constructor is the one that takes native codes; the final 0 is the native modifiers.
    // The event's text stays empty, so the name can come only from the key value, the modifiers
    // and the codes.
    const QKeyEvent e(QEvent::KeyPress, f.taste, f.modifikatoren, f.scancode, f.virtuelleTaste, 0);
    // The schema is handed over instead of being taken from the running platform. For example
    // Key_Home with keycode 79 read as X11 must give "7", the key's place on the keypad, while
    // Key_Home with keycode 110 gives "Home".
    EXPECT_EQ(Tastenname(e, f.schema), f.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EigeneNamen, TastennameTest,
    testing::Values(Tastenfall{"Escape", Qt::Key_Escape, ohne, 9, 0xff1b, x11, "Escape"},
                    Tastenfall{"main Enter", Qt::Key_Return, ohne, 36, 0xff0d, x11, "Return"},
                    Tastenfall{"keypad Enter", Qt::Key_Enter, ziffernblock, 104, 0xff8d, x11, "KP_Enter"},
                    Tastenfall{"Tab", Qt::Key_Tab, ohne, 23, 0xff09, x11, "Tab"},
                    Tastenfall{"Shift+Tab", Qt::Key_Backtab, shift, 23, 0xfe20, x11, "Tab"},
                    Tastenfall{"Backspace", Qt::Key_Backspace, ohne, 0, 0, keins, "BackSpace"},
                    Tastenfall{"Insert", Qt::Key_Insert, ohne, 118, 0xff63, x11, "Insert"},
                    Tastenfall{"Delete", Qt::Key_Delete, ohne, 0, 0, keins, "Delete"},
                    Tastenfall{"Right", Qt::Key_Right, ohne, 0, 0, keins, "Right"},
                    Tastenfall{"Left", Qt::Key_Left, ohne, 0, 0, keins, "Left"},
                    Tastenfall{"Down", Qt::Key_Down, ohne, 0, 0, keins, "Down"},
                    Tastenfall{"Up", Qt::Key_Up, ohne, 111, 0xff52, x11, "Up"},
                    Tastenfall{"Page Up", Qt::Key_PageUp, ohne, 0, 0, keins, "Prior"},
                    Tastenfall{"Page Down", Qt::Key_PageDown, ohne, 0, 0, keins, "Next"},
                    Tastenfall{"Home", Qt::Key_Home, ohne, 110, 0xff50, x11, "Home"},
                    Tastenfall{"Windows Home, extended", Qt::Key_Home, ohne, 0x147, 0x24, windows, "Home"},
                    Tastenfall{"End", Qt::Key_End, ohne, 0, 0, keins, "End"},
                    Tastenfall{"Space", Qt::Key_Space, ohne, 65, 0x20, x11, "Space"},
                    Tastenfall{"F1", Qt::Key_F1, ohne, 0, 0, keins, "F1"},
                    Tastenfall{"F12", Qt::Key_F12, ohne, 96, 0xffc9, x11, "F12"},
                    Tastenfall{"Menu", Qt::Key_Menu, ohne, 135, 0xff67, x11, "Menu"},
                    Tastenfall{"Print Screen", Qt::Key_Print, ohne, 107, 0xff61, x11, "PrintScreen"},
                    Tastenfall{"Caps Lock", Qt::Key_CapsLock, ohne, 66, 0xffe5, x11, "CapsLock"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ziffern, TastennameTest,
    testing::Values(
        Tastenfall{"1 without native codes", Qt::Key_1, ohne, 0, 0, keins, "1"},
        Tastenfall{"keypad 0 without native codes", Qt::Key_0, ziffernblock, 0, 0, keins, "0"},
        Tastenfall{"X11 top-row 0", Qt::Key_0, ohne, 19, 0x30, x11, "0"},
        Tastenfall{"X11 Shift+1", Qt::Key_Exclam, shift, 10, 0x21, x11, "1"},
        Tastenfall{"X11 German Shift+7", Qt::Key_Slash, shift, 16, 0x2f, x11, "7"},
        Tastenfall{"X11 French 1 key", Qt::Key_Ampersand, ohne, 10, 0x26, x11, "1"},
        Tastenfall{"X11 digit typed by another key", Qt::Key_1, ohne, 24, 0x31, x11, ""},
        Tastenfall{"X11 keypad 7, NumLock on", Qt::Key_7, ziffernblock, 79, 0xffb7, x11, "7"},
        Tastenfall{"X11 keypad 7, NumLock off", Qt::Key_Home, ziffernblock, 79, 0xff95, x11, "7"},
        Tastenfall{"X11 keypad 0, NumLock off", Qt::Key_Insert, ziffernblock, 90, 0xff9e, x11, "0"},
        Tastenfall{"X11 keypad 5, NumLock off", Qt::Key_Clear, ziffernblock, 84, 0xff9d, x11, "5"},
        Tastenfall{"X11 Shift+keypad 1", Qt::Key_End, ziffernblock | shift, 87, 0xff9c, x11, "1"},
        Tastenfall{"X11 keypad 2", Qt::Key_2, ziffernblock, 88, 0xffb2, x11, "2"},
        Tastenfall{"X11 keypad 3", Qt::Key_3, ziffernblock, 89, 0xffb3, x11, "3"},
        Tastenfall{"X11 keypad 4", Qt::Key_4, ziffernblock, 83, 0xffb4, x11, "4"},
        Tastenfall{"X11 keypad 6", Qt::Key_6, ziffernblock, 85, 0xffb6, x11, "6"},
        Tastenfall{"X11 keypad 8", Qt::Key_8, ziffernblock, 80, 0xffb8, x11, "8"},
        Tastenfall{"X11 keypad 9", Qt::Key_9, ziffernblock, 81, 0xffb9, x11, "9"},
        // The keypad's decimal key is its character whatever NumLock says; unless the layout is
        // asked (below), the character it types now or else the decimal point.
        Tastenfall{"X11 keypad decimal, NumLock off", Qt::Key_Delete, ziffernblock, 91, 0xff9f, x11, "."},
        Tastenfall{"X11 Shift+keypad decimal", Qt::Key_Delete, ziffernblock | shift, 91, 0xff9f, x11, "."},
        Tastenfall{"X11 keypad decimal, German", Qt::Key_Comma, ziffernblock, 91, 0xffac, x11, ","},
        Tastenfall{"X11 keypad decimal, US", Qt::Key_Period, ziffernblock, 91, 0xffae, x11, "."},
        Tastenfall{"X11 Delete of the main block", Qt::Key_Delete, ohne, 119, 0xffff, x11, "Delete"},
        Tastenfall{"keypad Delete without native codes", Qt::Key_Delete, ziffernblock, 0, 0, keins, "Delete"},
        Tastenfall{"Windows keypad decimal, NumLock on", Qt::Key_Period, ziffernblock, 0x53, 0x6e, windows, "."},
        Tastenfall{"Windows keypad decimal, NumLock off", Qt::Key_Delete, ziffernblock, 0x53, 0x2e, windows, "."},
        Tastenfall{"Windows Delete, extended", Qt::Key_Delete, ohne, 0x153, 0x2e, windows, "Delete"},
        Tastenfall{"Windows Shift+1", Qt::Key_Exclam, shift, 0x02, 0x31, windows, "1"},
        Tastenfall{"Windows top-row 0", Qt::Key_0, ohne, 0x0b, 0x30, windows, "0"},
        Tastenfall{"Windows keypad 0", Qt::Key_0, ziffernblock, 0x52, 0x60, windows, "0"},
        Tastenfall{"Windows keypad 7, NumLock off", Qt::Key_Home, ziffernblock, 0x47, 0x24, windows, "7"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Seiten, TastennameTest,
    testing::Values(
        Tastenfall{"Shift without native codes", Qt::Key_Shift, shift, 0, 0, keins, "LeftShift"},
        Tastenfall{"Control without native codes", Qt::Key_Control, ohne, 0, 0, keins, "LeftControl"},
        Tastenfall{"Alt without native codes", Qt::Key_Alt, ohne, 0, 0, keins, "LeftAlt"},
        Tastenfall{"AltGr without native codes", Qt::Key_AltGr, ohne, 0, 0, keins, "RightAlt"},
        Tastenfall{"Meta without native codes", Qt::Key_Meta, ohne, 0, 0, keins, "LeftSuper"},
        Tastenfall{"Super_L without native codes", Qt::Key_Super_L, ohne, 0, 0, keins, "LeftSuper"},
        Tastenfall{"Super_R without native codes", Qt::Key_Super_R, ohne, 0, 0, keins, "RightSuper"},
        Tastenfall{"X11 Shift_L", Qt::Key_Shift, shift, 50, 0xffe1, x11, "LeftShift"},
        Tastenfall{"X11 Shift_R", Qt::Key_Shift, shift, 62, 0xffe2, x11, "RightShift"},
        Tastenfall{"X11 Control_L", Qt::Key_Control, ohne, 37, 0xffe3, x11, "LeftControl"},
        Tastenfall{"X11 Control_R", Qt::Key_Control, ohne, 105, 0xffe4, x11, "RightControl"},
        Tastenfall{"X11 Alt_L", Qt::Key_Alt, ohne, 64, 0xffe9, x11, "LeftAlt"},
        Tastenfall{"X11 Alt_R", Qt::Key_Alt, ohne, 108, 0xffea, x11, "RightAlt"},
        Tastenfall{"X11 German AltGr", Qt::Key_AltGr, ohne, 108, 0xfe03, x11, "RightAlt"},
        Tastenfall{"X11 Shift+Alt_L as Meta_L", Qt::Key_Meta, shift, 64, 0xffe7, x11, "LeftSuper"},
        Tastenfall{"X11 Super_L", Qt::Key_Meta, ohne, 133, 0xffeb, x11, "LeftSuper"},
        Tastenfall{"X11 Super_R", Qt::Key_Meta, ohne, 134, 0xffec, x11, "RightSuper"},
        Tastenfall{"X11 Super_R reported as Super_L", Qt::Key_Super_L, ohne, 134, 0xffec, x11, "RightSuper"},
        Tastenfall{"X11 right Shift, keycode only", Qt::Key_Shift, shift, 62, 0, x11, "RightShift"},
        Tastenfall{"Windows left Shift", Qt::Key_Shift, shift, 0x2a, 0x10, windows, "LeftShift"},
        Tastenfall{"Windows right Shift", Qt::Key_Shift, shift, 0x36, 0x10, windows, "RightShift"},
        Tastenfall{"Windows VK_RSHIFT", Qt::Key_Shift, shift, 0, 0xa1, windows, "RightShift"},
        Tastenfall{"Windows left Control", Qt::Key_Control, ohne, 0x1d, 0x11, windows, "LeftControl"},
        Tastenfall{"Windows right Control", Qt::Key_Control, ohne, 0x11d, 0x11, windows, "RightControl"},
        Tastenfall{"Windows left Alt", Qt::Key_Alt, ohne, 0x38, 0x12, windows, "LeftAlt"},
        Tastenfall{"Windows right Alt", Qt::Key_Alt, ohne, 0x138, 0x12, windows, "RightAlt"},
        Tastenfall{"Windows left Windows key", Qt::Key_Meta, ohne, 0x15b, 0x5b, windows, "LeftSuper"},
        Tastenfall{"Windows right Windows key", Qt::Key_Meta, ohne, 0x15c, 0x5c, windows, "RightSuper"},
        // Codes are read only as the schema says: X11's right Shift means nothing on Windows.
        Tastenfall{"X11 codes read as Windows", Qt::Key_Shift, shift, 62, 0xffe2, windows, "LeftShift"},
        Tastenfall{"X11 codes read as none", Qt::Key_Shift, shift, 62, 0xffe2, keins, "LeftShift"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Zeichen, TastennameTest,
    testing::Values(Tastenfall{"a", Qt::Key_A, ohne, 38, 0x61, x11, "A"},
                    Tastenfall{"Shift+z", Qt::Key_Z, shift, 0, 0, keins, "Z"},
                    Tastenfall{"German Z key (keycode 29)", Qt::Key_Z, ohne, 29, 0x7a, x11, "Z"},
                    Tastenfall{"US Y key (keycode 29)", Qt::Key_Y, ohne, 29, 0x79, x11, "Y"},
                    Tastenfall{"apostrophe", Qt::Key_Apostrophe, ohne, 48, 0x27, x11, "'"},
                    Tastenfall{"comma", Qt::Key_Comma, ohne, 59, 0x2c, x11, ","},
                    Tastenfall{"minus", Qt::Key_Minus, ohne, 61, 0x2d, x11, "-"},
                    Tastenfall{"full stop", Qt::Key_Period, ohne, 60, 0x2e, x11, "."},
                    Tastenfall{"slash", Qt::Key_Slash, ohne, 0, 0, keins, "/"},
                    Tastenfall{"asterisk", Qt::Key_Asterisk, ohne, 0, 0, keins, "*"},
                    Tastenfall{"German plus", Qt::Key_Plus, ohne, 35, 0x2b, x11, "+"},
                    Tastenfall{"equals", Qt::Key_Equal, ohne, 21, 0x3d, x11, "="},
                    Tastenfall{"semicolon", Qt::Key_Semicolon, ohne, 47, 0x3b, x11, ";"},
                    Tastenfall{"left bracket", Qt::Key_BracketLeft, ohne, 34, 0x5b, x11, "["},
                    Tastenfall{"right bracket", Qt::Key_BracketRight, ohne, 35, 0x5d, x11, "]"},
                    Tastenfall{"grave accent", Qt::Key_QuoteLeft, ohne, 49, 0x60, x11, "`"},
                    Tastenfall{"backslash", Qt::Key_Backslash, ohne, 51, 0x5c, x11, "\\"},
                    Tastenfall{"keypad plus", Qt::Key_Plus, ziffernblock, 86, 0xffab, x11, "+"},
                    Tastenfall{"keypad minus", Qt::Key_Minus, ziffernblock, 82, 0xffad, x11, "-"},
                    Tastenfall{"keypad asterisk", Qt::Key_Asterisk, ziffernblock, 63, 0xffaa, x11, "*"},
                    Tastenfall{"keypad slash", Qt::Key_Slash, ziffernblock, 106, 0xffaf, x11, "/"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Unbenannt, TastennameTest,
    testing::Values(Tastenfall{"Pause", Qt::Key_Pause, ohne, 127, 0xff13, x11, ""},
                    Tastenfall{"Num Lock", Qt::Key_NumLock, ohne, 77, 0xff7f, x11, ""},
                    Tastenfall{"Scroll Lock", Qt::Key_ScrollLock, ohne, 0, 0, keins, ""},
                    Tastenfall{"F13", Qt::Key_F13, ohne, 191, 0x1008ff81, x11, ""},
                    Tastenfall{"German sharp s", Qt::Key_ssharp, ohne, 20, 0xdf, x11, ""},
                    Tastenfall{"German u umlaut", Qt::Key_Udiaeresis, ohne, 34, 0xfc, x11, ""},
                    Tastenfall{"A grave", Qt::Key_Agrave, ohne, 0, 0, keins, ""},
                    Tastenfall{"dead acute", Qt::Key_Dead_Acute, ohne, 21, 0xfe51, x11, ""},
                    Tastenfall{"German number sign", Qt::Key_NumberSign, ohne, 51, 0x23, x11, ""},
                    Tastenfall{"German less-than", Qt::Key_Less, ohne, 94, 0x3c, x11, ""},
                    Tastenfall{"US Shift+apostrophe", Qt::Key_QuoteDbl, shift, 48, 0x22, x11, ""},
                    Tastenfall{"German AltGr+Q", Qt::Key_At, Qt::GroupSwitchModifier, 24, 0x40, x11, ""},
                    Tastenfall{"keypad 5 without native codes, NumLock off", Qt::Key_Clear, ziffernblock, 0,
                               0, keins, ""},
                    Tastenfall{"unknown", Qt::Key_unknown, ohne, 0, 0, keins, ""}));
// clang-format on

// With the layout's own character of the key known, a printable key is named after it, whatever
// the modifiers make it type.
struct Grundfall {
    // Label for the test output, as in Tastenfall.
    const char* wie;
    // What the key types with its modifiers. It gives way to a known layout character:
    // Key_Semicolon with ',' is ",", the German comma key under Shift.
    int taste;
    // Still needed beside the character, because it tells the keypad's decimal key from the main
    // Delete: 91 on X11 and 0x53 on Windows mark the keypad.
    quint32 scancode;
    // Carries the same kind of value as in Tastenfall, so it still reflects the modifiers: 0x3b,
    // the semicolon, in the row that expects a comma.
    quint32 virtuelleTaste;
    // Read as in Tastenfall; the layout character does not replace it.
    Nativschema schema;
    // The character the layout puts on the key without modifiers, in either case: 'z' and 'A' give
    // "Z" and "A". 0 means unknown, and the typed key then decides, so Key_Semicolon gives ";". A
    // character outside the vocabulary, such as '<', gives no name.
    char32_t grundzeichen;
    // The expected name, empty for a key whose own character has no name.
    const char* name;
};

// A second overload for the second row type; GoogleTest picks the right one by the parameter's
// type.
void PrintTo(const Grundfall& f, std::ostream* aus) { *aus << f.wie; }

// A fixture has a single parameter type, so these rows cannot share TastennameTest.
class GrundzeichenTest : public testing::TestWithParam<Grundfall> {};

// Keys with a name of their own must not be renamed by their character: Space with ' ' stays
// "Space".
TEST_P(GrundzeichenTest, NamesThePrintableKeyByItsOwnCharacter) {
    const Grundfall& f = GetParam();
    // This overload gets no modifiers, so key, codes and character have to be enough. German
    // AltGr+Q shows the gain: Key_At with 'q' gives "Q", while the same codes without the
    // character give an empty name in the Unbenannt table.
    EXPECT_EQ(Tastenname(f.taste, f.scancode, f.virtuelleTaste, f.schema, f.grundzeichen), f.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Belegung, GrundzeichenTest,
    testing::Values(Grundfall{"German Shift+comma", Qt::Key_Semicolon, 59, 0x3b, x11, U',', ","},
                    Grundfall{"German AltGr+Q", Qt::Key_At, 24, 0x40, x11, U'q', "Q"},
                    Grundfall{"US Shift+apostrophe", Qt::Key_QuoteDbl, 48, 0x22, x11, U'\'', "'"},
                    Grundfall{"US Shift+backslash", Qt::Key_Bar, 51, 0x7c, x11, U'\\', "\\"},
                    Grundfall{"German key labelled Z", Qt::Key_Z, 29, 0x7a, x11, U'z', "Z"},
                    Grundfall{"German less-than key", Qt::Key_Less, 94, 0x3c, x11, U'<', ""},
                    Grundfall{"Windows letter key", Qt::Key_A, 0x1e, 0x41, windows, U'A', "A"},
                    Grundfall{"digit key stays its place", Qt::Key_Exclam, 10, 0x21, x11, U'1', "1"},
                    Grundfall{"named key stays itself", Qt::Key_Space, 65, 0x20, x11, U' ', "Space"},
                    Grundfall{"nothing known: the typed character", Qt::Key_Semicolon, 59, 0x3b, x11, 0, ";"},
                    // For the keypad's decimal key the layout tells the character it types with NumLock.
                    Grundfall{"X11 German keypad decimal, NumLock off", Qt::Key_Delete, 91, 0xff9f, x11, U',', ","},
                    Grundfall{"X11 German keypad decimal, NumLock on", Qt::Key_Comma, 91, 0xffac, x11, U',', ","},
                    Grundfall{"X11 US keypad decimal, NumLock off", Qt::Key_Delete, 91, 0xff9f, x11, U'.', "."},
                    Grundfall{"Windows German keypad decimal, NumLock off", Qt::Key_Delete, 0x53, 0x2e, windows,
                              U',', ","},
                    Grundfall{"Windows German keypad decimal, NumLock on", Qt::Key_Comma, 0x53, 0x6e, windows,
                              U',', ","}));
// clang-format on

// The names reachable at all must be exactly the board's vocabulary: no misspelt or extra name.
TEST(Tastenname, EveryKeyGivesANameOfTheVocabularyAndEachNameIsReached) {
    // clang-format off
    const std::set<std::string> vokabular = {
        "",
        "Escape", "Return", "Tab", "BackSpace", "Insert", "Delete", "Right", "Left", "Down", "Up",
        "Prior", "Next", "Home", "End", "Space", "KP_Enter",
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
        "LeftShift", "RightShift", "LeftControl", "RightControl",
        "LeftAlt", "RightAlt", "LeftSuper", "RightSuper",
        "Menu", "PrintScreen", "CapsLock",
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
        "'", ",", "-", ".", "/", "*", "+", "=", ";", "[", "]", "`", "\\"};
    // clang-format on
    ASSERT_EQ(vokabular.size(), 1u + 49u + 39u);

    // One set of codes that is held fixed during a whole sweep over the key values.
    struct Nativcodes {
        quint32 scancode;
        quint32 virtuelleTaste;
        // Must fit the codes beside it, since the same numbers mean something else under another
        // schema.
        Nativschema schema;
    };
    // Without native codes, and with those of X11's right Shift and right Control.
    const Nativcodes codes[] = {{0, 0, keins}, {62, 0xffe2, x11}, {105, 0xffe4, x11}};
    // Collects the names of all sweeps together. No single sweep is enough: without codes Shift
    // and Control come out as the left ones, and each of the other two entries adds one right-hand
    // name.
    std::set<std::string> erreicht;
    // The fixed codes are also combined with key values they do not belong to, such as those of
    // the right Shift with Key_A. Even then no name outside the vocabulary may come out.
    for (const Nativcodes& c : codes) {
        // Qt gives printable keys their Latin character codes, Key_A being 0x41, so letters,
        // digits and punctuation are reached here.
        for (int taste = 0; taste < 0x200; ++taste) {
            // No layout character is passed, so the typed key decides. The set absorbs the many
            // equal results.
            erreicht.insert(Tastenname(taste, c.scancode, c.virtuelleTaste, c.schema));
        }
        // Qt's keys without a character start at Key_Escape, 0x01000000. The range runs to
        // 0x01001fff, far enough to include Key_AltGr at 0x01001103, which supplies "RightAlt"
        // without native codes.
        for (int taste = Qt::Key_Escape; taste < 0x01002000; ++taste) {
            erreicht.insert(Tastenname(taste, c.scancode, c.virtuelleTaste, c.schema));
        }
    }
    // Equality checks both directions: a misspelt or extra name fails, and so does a name that no
    // key reaches. A key newly given a name must therefore be added to the vocabulary and to its
    // count.
    EXPECT_EQ(erreicht, vokabular);
}

// Relies on the test program's main, which selects offscreen only when QT_QPA_PLATFORM is empty; a
// value set beforehand stays in force.
TEST(Tastenname, OffscreenEventsAreReadWithoutNativeCodes) {
    // The tests run on the offscreen platform, whose events carry no native codes worth reading.
    EXPECT_EQ(NativschemaDerPlattform(), Nativschema::keins);
    // Carries the X11 codes of the right Shift, so the outcome shows whether they were read.
    const QKeyEvent rechtesShift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 62, 0xffe2, 0);
    // Without a schema argument the running platform's applies. That is none here, so the codes
    // are passed over and Shift falls back to its left name.
    EXPECT_EQ(Tastenname(rechtesShift), "LeftShift");
    // The same event with the schema given yields the right side, so the difference above comes
    // from the schema and not from the event.
    EXPECT_EQ(Tastenname(rechtesShift, Nativschema::x11), "RightShift");
}

}  // namespace
}  // namespace spieltafel::qt

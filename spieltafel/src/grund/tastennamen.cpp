#include "tastennamen.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace spieltafel {

namespace {

constexpr std::array<std::string_view, 49> tastenMitNamen{
    "Escape",  "Return",   "Tab",       "BackSpace",  "Insert",    "Delete",      "Right",       "Left",
    "Down",    "Up",       "Prior",     "Next",       "Home",      "End",         "Space",       "KP_Enter",
    "F1",      "F2",       "F3",        "F4",         "F5",        "F6",          "F7",          "F8",
    "F9",      "F10",      "F11",       "F12",        "LeftShift", "RightShift",  "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "LeftSuper", "RightSuper", "Menu",      "PrintScreen", "CapsLock",    "0",
    "1",       "2",        "3",         "4",          "5",         "6",           "7",           "8",
    "9",
};

// The characters that name a key after what the layout puts on it, besides the letters.
constexpr std::string_view zeichen = "',-./*+=;[]`\\";

}  // namespace

bool IstTastenname(const std::string& name) noexcept {
    // Keys without a name of their own are called "".
    if (name.empty()) {
        return true;
    }
    if (name.size() == 1) {
        const char c = name[0];
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || zeichen.find(c) != std::string_view::npos;
    }
    return std::find(tastenMitNamen.begin(), tastenMitNamen.end(), name) != tastenMitNamen.end();
}

}  // namespace spieltafel

#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <spieltafel/geo.h>
#include <spieltafel/matrix.h>
#include <spieltafel/tastatur.h>
#include <spieltafel/verschiebbar.h>

namespace spieltafel {

/// The toolkit's raster as the surface sees it: something that can be asked to show the picture anew.
class Raster {
public:
    virtual ~Raster() = default;
    /// Asks for the picture to be rebuilt at the next frame; may be called from any thread.
    virtual void Auffrischen() = 0;
};

/// The zoom field as the board sees it.
class Zoomfeld {
public:
    virtual ~Zoomfeld() = default;
    /// Writes text into the field; the field calls its change handler at once when the text differs.
    virtual void SetzeText(const std::string& text) = 0;
    /// Calls the field's change handler with text, as if the field had changed to it.
    virtual void MeldeAenderung(const std::string& text) = 0;
};

/// A pointer position relative to the surface's top-left corner, in logical units.
struct Zeigerereignis {
    float X = 0;
    float Y = 0;
};

/// A scroll with its horizontal and vertical amounts; DY > 0 is the wheel turned away from the user.
struct Scrollereignis {
    float DX = 0;
    float DY = 0;
};

/// A key with its board name ("" for a key without one).
struct Tastenereignis {
    std::string Name;
};

/// What one picture is built from: the current matrix and the zoom, taken together.
struct Bildstand {
    std::shared_ptr<const spieltafel::Matrix> Matrix;
    float Zoom = 1.0F;
};

/// 16-bit grey values of the picture.
inline constexpr std::uint16_t Schwarz = 0;
inline constexpr std::uint16_t Weiss = 65535;

/// The colour of raster pixel (xx, yy) for a picture: a set cell, the frame lines or white.
/// Single precision, truncation toward zero; without a matrix (bound to no surface) black.
std::uint16_t Pixelfarbe(const Bildstand& stand, std::int64_t xx, std::int64_t yy) noexcept;

/// The board point of a device position p: p / zoom in 32-bit arithmetic, truncated toward zero.
std::int64_t Brettpunkt(float p, float zoom) noexcept;

/// The drawing surface: its figures, its picture and the pointer, wheel and key handlers.
///
/// Every operation may be called from any thread; one lock guards the lists, the matrix and
/// the drag state, and no receiver or listener is ever called while it is held.
class Malflaeche {
public:
    Malflaeche();
    Malflaeche(const Malflaeche&) = delete;
    Malflaeche& operator=(const Malflaeche&) = delete;

    /// Binds the raster whose refresh Repaint asks for.
    void SetzeRaster(spieltafel::Raster* ras);
    /// Binds the zoom field whose change handler Scrolled calls.
    void SetzeZoomfeld(spieltafel::Zoomfeld* wis);

    /// Adds a plain figure and, while drawing is on, draws it into the current picture.
    void Hinzu(std::shared_ptr<Geo> o);
    /// Adds a rectangle outline from (x, y) to (x + b, y + h).
    void NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    /// Adds a text whose glyphs sit in the eight rows above y.
    void NeuerText(std::int64_t x, std::int64_t y, std::string text);
    /// Draws every figure into the current matrix (plain ones first, then the registered ones).
    void AlleZeichnen();
    /// Full redraw: a fresh white matrix, every figure drawn again, a repaint.
    void NeuZeichen();
    /// Asks the raster to show the picture anew.
    void Repaint();
    /// The pixel callback: the colour of raster pixel (xx, yy); w and h are not used.
    [[nodiscard]] std::uint16_t zeichnen(std::int64_t xx, std::int64_t yy, std::int64_t w, std::int64_t h) const;

    /// Registers g as clickable and draggable under name, with quelle as its receiver.
    void NeuesElementHinzu(std::shared_ptr<MausInterface> quelle, std::string name, std::shared_ptr<Geo> g);
    /// Registers a new circle (x, y, r) as clickable and draggable.
    void NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x,
                              std::int64_t y, std::int64_t r);

    /// A tap (primary button released without a drag).
    void Tapped(Zeigerereignis e);
    /// A secondary tap; does nothing.
    void TappedSecondary(Zeigerereignis e);
    /// One drag step.
    void Dragged(Zeigerereignis e);
    /// The end of a drag.
    void DragEnd();

    /// One zoom step from the wheel: "minus" for DY > 0, "plus" otherwise.
    void Scrolled(Scrollereignis e);
    /// Hands the key's name to every listener, first to last.
    void taste(const Tastenereignis& e);
    /// A key press while the surface holds the focus: calls taste.
    void KeyDown(const Tastenereignis& e);
    /// These do nothing.
    void KeyUp(const Tastenereignis& e);
    void TypedKey(const Tastenereignis& e);
    void TypedRune(char32_t r);
    void FocusGained();
    void FocusLost();
    /// Adds a keyboard listener; safe from any thread.
    void WillTasteninfo(std::shared_ptr<TastaturInterface> listener);

    /// Sets the zoom that drawing and pointer handling use (the board's zoom handler calls it).
    void setzeZoom(float zoom);

    // Readers of the fields; each gives a consistent copy taken under the lock.
    [[nodiscard]] std::shared_ptr<const spieltafel::Matrix> Matrix() const;
    [[nodiscard]] Bildstand Aufnahme() const;
    [[nodiscard]] std::vector<std::shared_ptr<Geo>> Objekte() const;
    [[nodiscard]] std::vector<std::shared_ptr<TastaturInterface>> Tasteninteressiert() const;
    [[nodiscard]] std::vector<std::shared_ptr<Verschiebbar>> Klickbar() const;
    [[nodiscard]] std::shared_ptr<Verschiebbar> Selektiert() const;
    [[nodiscard]] bool Dragging() const;
    [[nodiscard]] std::int64_t DragX() const;
    [[nodiscard]] std::int64_t DragY() const;
    [[nodiscard]] std::optional<Zeigerereignis> DragEv() const;
    [[nodiscard]] float Zoom() const;
    [[nodiscard]] bool Zeichnen() const;
    [[nodiscard]] spieltafel::Zoomfeld* Zoomfeld() const;

private:
    // Draws every figure into matrix; the caller holds the lock.
    void alleZeichnenIn(spieltafel::Matrix& ziel) const;
    // Full redraw; the caller holds the lock.
    void neuZeichnenGesperrt();
    // Repaint request; the caller may hold the lock (the raster only posts a request).
    void repaintGesperrt() const;

    mutable std::mutex sperre;
    spieltafel::Raster* raster = nullptr;
    std::shared_ptr<spieltafel::Matrix> matrix;
    std::vector<std::shared_ptr<Geo>> objekte;
    std::vector<std::shared_ptr<TastaturInterface>> tasteninteressiert;
    std::vector<std::shared_ptr<Verschiebbar>> klickbar;
    std::shared_ptr<Verschiebbar> selektiert;
    bool dragging = false;
    std::int64_t dragX = 0;
    std::int64_t dragY = 0;
    std::optional<Zeigerereignis> dragEv;
    float zoom = 1.0F;
    spieltafel::Zoomfeld* zoomfeld = nullptr;
    bool zeichnenAn = true;
};

/// A new surface: a white matrix, zoom 1, drawing on, every list empty.
std::shared_ptr<Malflaeche> NewMalflaeche();

}  // namespace spieltafel

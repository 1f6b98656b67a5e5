#pragma once

// The library's own side of the drawing surface: what the window binds and calls (the toolkit's
// handlers, the raster, the zoom field), what the picture builder copies, and the trace. A
// program's header shows none of it.

#include <spieltafel/malflaeche.h>

#include <cstdint>
#include <memory>
#include <string>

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

/// What a picture builder takes from the surface in one step: the zoom, the number of the
/// surface's latest change of its cells, and the box of the cells changed since the number it gave.
struct Zellstand {
    float Zoom = 1.0F;
    std::uint64_t Nummer = 0;
    Zellkasten Geaendert;
};

/// What a pointer event is to the pointer listeners: a press or a release of the primary button, or a move.
enum class Zeigerart { Gedrueckt, Bewegt, Losgelassen };

/// The colour of raster pixel (xx, yy) for a picture: a set cell, the frame lines or white.
/// Single precision, truncation toward zero; without a matrix (bound to no surface) black.
std::uint16_t Pixelfarbe(const Bildstand& stand, std::int64_t xx, std::int64_t yy) noexcept;

/// The board point of a device position p: p / zoom in 32-bit arithmetic, truncated toward zero.
std::int64_t Brettpunkt(float p, float zoom) noexcept;

/// A surface as the window, the event thread, the test board and the tests hold it. Every surface
/// is one (NewMalflaeche makes them), so the library reaches this side of any surface with Seite.
class Flaechenseite final : public Malflaeche {
public:
    Flaechenseite() = default;
    ~Flaechenseite() = default;
    Flaechenseite(const Flaechenseite&) = delete;
    Flaechenseite& operator=(const Flaechenseite&) = delete;

    using Malflaeche::Aufnahme;
    using Malflaeche::DragEnd;
    using Malflaeche::Dragged;
    using Malflaeche::FocusGained;
    using Malflaeche::FocusLost;
    using Malflaeche::HalteTaste;
    using Malflaeche::KeyDown;
    using Malflaeche::KeyUp;
    using Malflaeche::KopiereAenderungen;
    using Malflaeche::KopiereZellen;
    using Malflaeche::LasseTastenLos;
    using Malflaeche::Scrolled;
    using Malflaeche::SetzeRaster;
    using Malflaeche::SetzeSpur;
    using Malflaeche::setzeZoom;
    using Malflaeche::SetzeZoomfeld;
    using Malflaeche::Tapped;
    using Malflaeche::TappedSecondary;
    using Malflaeche::taste;
    using Malflaeche::TypedKey;
    using Malflaeche::TypedRune;
    using Malflaeche::zeichnen;
    using Malflaeche::ZeichneVollIn;
    using Malflaeche::Zeiger;
    using Malflaeche::Zoomfeld;

    /// The library's side of a surface.
    static Flaechenseite& Seite(Malflaeche& mal) noexcept { return static_cast<Flaechenseite&>(mal); }
    static const Flaechenseite& Seite(const Malflaeche& mal) noexcept { return static_cast<const Flaechenseite&>(mal); }
};

/// A new surface, held as its library's side.
std::shared_ptr<Flaechenseite> NeueFlaechenseite();

}  // namespace spieltafel

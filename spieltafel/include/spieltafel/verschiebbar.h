#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <spieltafel/geo.h>

namespace spieltafel {

/// The receiver of a draggable figure. Its answers decide whether the figure moves.
///
/// Every call gets the name the figure was registered with and the figure's own position
/// (GetX, GetY), never the pointer's. The board calls it on its event thread, one call at a time:
/// while a call runs, further taps, drags and keys wait (the window keeps drawing), so an answer
/// should come quickly. Each operation answers true unless a receiver overrides it.
class MausInterface {
public:
    virtual ~MausInterface() = default;

    /// A tap hit the figure, or a drag wants to grab it; true lets the drag grab it.
    virtual bool MitMausAngeklickt(const std::string& name, std::int64_t x, std::int64_t y);
    /// A tap ended on the figure, or a drag of it ended; true lets the drag place it.
    virtual bool MitMausLosgelassen(const std::string& name, std::int64_t x, std::int64_t y);
    /// A drag step wants to move the figure; true lets it follow the pointer.
    virtual bool MitMausVerschoben(const std::string& name, std::int64_t x, std::int64_t y);

    /// The receiver's text form; "MausInterface" unless a receiver says more.
    [[nodiscard]] virtual std::string String() const { return "MausInterface"; }
};

/// A registered figure: the figure, its name and its receiver, fixed at creation.
struct Verschiebbar {
    const std::shared_ptr<Geo> Objekt;
    const std::string Name;
    const std::shared_ptr<MausInterface> Empfaenger;

    /// "Verschiebbar: " name, a space, the figure's text, a space, the receiver's text.
    [[nodiscard]] std::string String() const;
};

/// A record binding figure g, name n and receiver e.
std::shared_ptr<Verschiebbar> NewVerschiebbar(std::shared_ptr<Geo> g, std::string n, std::shared_ptr<MausInterface> e);

}  // namespace spieltafel

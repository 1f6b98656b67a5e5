/*
 * Gives the three mouse handlers a body that returns true whatever the name and position, and
 * builds and prints the Verschiebbar that ties a figure and a receiver to a name.
 */
#include <spieltafel/verschiebbar.h>

namespace spieltafel {

bool MausInterface::MitMausAngeklickt(const std::string& /*name*/, std::int64_t /*x*/, std::int64_t /*y*/) {
    return true;
}

bool MausInterface::MitMausLosgelassen(const std::string& /*name*/, std::int64_t /*x*/, std::int64_t /*y*/) {
    return true;
}

bool MausInterface::MitMausVerschoben(const std::string& /*name*/, std::int64_t /*x*/, std::int64_t /*y*/) {
    return true;
}

std::string Verschiebbar::String() const {
    // A null Objekt or Empfaenger gives an empty part but keeps its space: with both null and Name
    // "a" the result ends in "a" and two spaces.
    const std::string figur = Objekt ? Objekt->String() : std::string();
    const std::string empfaenger = Empfaenger ? Empfaenger->String() : std::string();
    return "Verschiebbar: " + Name + " " + figur + " " + empfaenger;
}

std::shared_ptr<Verschiebbar> NewVerschiebbar(std::shared_ptr<Geo> g, std::string n, std::shared_ptr<MausInterface> e) {
    // A null g or e is not rejected here.
    return std::make_shared<Verschiebbar>(Verschiebbar{std::move(g), std::move(n), std::move(e)});
}

}  // namespace spieltafel

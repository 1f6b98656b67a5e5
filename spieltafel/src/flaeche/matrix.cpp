#include <spieltafel/matrix.h>

namespace spieltafel {

const Matrix& basis() noexcept {
    static const Matrix weiss{};
    return weiss;
}

// Equal to a copy of basis; filling with zeros only writes, where a copy also reads 200,000 cells.
std::shared_ptr<Matrix> NewMatrix() { return std::make_shared<Matrix>(); }

}  // namespace spieltafel

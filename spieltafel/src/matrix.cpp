/*
 * Keeps one constant default matrix, from which each new shared matrix is copy-constructed.
 */
#include <spieltafel/matrix.h>

namespace spieltafel {

const Matrix& basis() noexcept {
    static const Matrix weiss{};
    return weiss;
}

std::shared_ptr<Matrix> NewMatrix() { return std::make_shared<Matrix>(basis()); }

}  // namespace spieltafel

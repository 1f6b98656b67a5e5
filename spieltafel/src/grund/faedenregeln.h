#pragma once

// The guards of the board's locks, as the thread-safety analysis sees them (the locks and the
// attribute macros are in <spieltafel/detail/sperre.h>, as the public headers hold locks too).
//
//   Halter lock(sperre);          held exclusively to the end of the scope (lock()/unlock() between)
//   GeteilterHalter lock(sperre); held shared to the end of the scope
//   Entsperrt frei(sperre);       let go to the end of the scope, taken again after it, also when
//                                 an exception leaves the scope; the caller holds sperre
//
// A condition variable waits on Halter::nativ(): the wait lets the lock go and takes it again
// before it returns, so to the analysis the lock is held throughout, as it is whenever the waiting
// code runs. A wait's predicate is a lambda, which the analysis looks at on its own: it is marked
// SPIELTAFEL_REQUIRES(the lock), since the condition variable calls it with the lock held.

#include <spieltafel/detail/sperre.h>

#include <mutex>
#include <shared_mutex>

namespace spieltafel {

using detail::GeteilteSperre;
using detail::Sperre;

/// Holds a lock exclusively until the end of its scope, or until unlock(); lock() takes it again.
template <class S>
class SPIELTAFEL_SCOPED_CAPABILITY Halter {
public:
    explicit Halter(S& sperre) SPIELTAFEL_ACQUIRE(sperre) : roh(sperre.roh) {}
    ~Halter() SPIELTAFEL_RELEASE() = default;
    Halter(const Halter&) = delete;
    Halter& operator=(const Halter&) = delete;

    void lock() SPIELTAFEL_ACQUIRE() { roh.lock(); }
    void unlock() SPIELTAFEL_RELEASE() { roh.unlock(); }
    /// The standard library's lock, for a condition variable's wait.
    std::unique_lock<typename S::Roh>& nativ() noexcept { return roh; }

private:
    std::unique_lock<typename S::Roh> roh;
};

template <class S>
Halter(S&) -> Halter<S>;

/// Holds a lock shared until the end of its scope.
class SPIELTAFEL_SCOPED_CAPABILITY GeteilterHalter {
public:
    explicit GeteilterHalter(GeteilteSperre& sperre) SPIELTAFEL_ACQUIRE_SHARED(sperre) : gehalten(sperre) {
        sperre.lock_shared();
    }
    ~GeteilterHalter() SPIELTAFEL_RELEASE() { gehalten.unlock_shared(); }
    GeteilterHalter(const GeteilterHalter&) = delete;
    GeteilterHalter& operator=(const GeteilterHalter&) = delete;

private:
    GeteilteSperre& gehalten;
};

/// Lets a held lock go until the end of its scope and takes it again after it.
class SPIELTAFEL_SCOPED_CAPABILITY Entsperrt {
public:
    explicit Entsperrt(Sperre& sperre) SPIELTAFEL_RELEASE(sperre) : frei(sperre) { sperre.unlock(); }
    ~Entsperrt() SPIELTAFEL_RELEASE() { frei.lock(); }
    Entsperrt(const Entsperrt&) = delete;
    Entsperrt& operator=(const Entsperrt&) = delete;

private:
    Sperre& frei;
};

}  // namespace spieltafel

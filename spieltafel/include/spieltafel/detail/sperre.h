#pragma once

// The board's own locks, for the private parts of its classes; a program never needs them. They
// are std::mutex and std::shared_mutex with the attributes of clang's thread-safety analysis, so
// that the compiler checks which lock guards which field and in which order locks are taken (the
// `faeden` preset turns the check on; docs/faeden.md has the table). With another compiler every
// attribute is empty.

#include <mutex>
#include <shared_mutex>

#if defined(__clang__)
#define SPIELTAFEL_FADENREGEL(x) __attribute__((x))
#else
#define SPIELTAFEL_FADENREGEL(x)
#endif

#define SPIELTAFEL_CAPABILITY(x) SPIELTAFEL_FADENREGEL(capability(x))
#define SPIELTAFEL_SCOPED_CAPABILITY SPIELTAFEL_FADENREGEL(scoped_lockable)
#define SPIELTAFEL_GUARDED_BY(x) SPIELTAFEL_FADENREGEL(guarded_by(x))
#define SPIELTAFEL_PT_GUARDED_BY(x) SPIELTAFEL_FADENREGEL(pt_guarded_by(x))
#define SPIELTAFEL_ACQUIRED_BEFORE(...) SPIELTAFEL_FADENREGEL(acquired_before(__VA_ARGS__))
#define SPIELTAFEL_ACQUIRED_AFTER(...) SPIELTAFEL_FADENREGEL(acquired_after(__VA_ARGS__))
#define SPIELTAFEL_REQUIRES(...) SPIELTAFEL_FADENREGEL(requires_capability(__VA_ARGS__))
#define SPIELTAFEL_REQUIRES_SHARED(...) SPIELTAFEL_FADENREGEL(requires_shared_capability(__VA_ARGS__))
#define SPIELTAFEL_ACQUIRE(...) SPIELTAFEL_FADENREGEL(acquire_capability(__VA_ARGS__))
#define SPIELTAFEL_ACQUIRE_SHARED(...) SPIELTAFEL_FADENREGEL(acquire_shared_capability(__VA_ARGS__))
#define SPIELTAFEL_RELEASE(...) SPIELTAFEL_FADENREGEL(release_capability(__VA_ARGS__))
#define SPIELTAFEL_RELEASE_SHARED(...) SPIELTAFEL_FADENREGEL(release_shared_capability(__VA_ARGS__))
#define SPIELTAFEL_EXCLUDES(...) SPIELTAFEL_FADENREGEL(locks_excluded(__VA_ARGS__))
#define SPIELTAFEL_NO_THREAD_SAFETY_ANALYSIS SPIELTAFEL_FADENREGEL(no_thread_safety_analysis)

namespace spieltafel {

template <class S>
class Halter;

namespace detail {

/// A lock of the board's own (std::mutex); taken through the library's guards.
class SPIELTAFEL_CAPABILITY("mutex") Sperre {
public:
    void lock() SPIELTAFEL_ACQUIRE() { roh.lock(); }
    void unlock() SPIELTAFEL_RELEASE() { roh.unlock(); }

private:
    friend class spieltafel::Halter<Sperre>;
    using Roh = std::mutex;
    std::mutex roh;
};

/// A lock of the board's own that readers share (std::shared_mutex).
class SPIELTAFEL_CAPABILITY("mutex") GeteilteSperre {
public:
    void lock() SPIELTAFEL_ACQUIRE() { roh.lock(); }
    void unlock() SPIELTAFEL_RELEASE() { roh.unlock(); }
    void lock_shared() SPIELTAFEL_ACQUIRE_SHARED() { roh.lock_shared(); }
    void unlock_shared() SPIELTAFEL_RELEASE_SHARED() { roh.unlock_shared(); }

private:
    friend class spieltafel::Halter<GeteilteSperre>;
    using Roh = std::shared_mutex;
    std::shared_mutex roh;
};

}  // namespace detail
}  // namespace spieltafel

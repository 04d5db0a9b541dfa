#pragma once

#include <csignal>
#include <initializer_list>
#include <spawn.h>

// Spawn attributes that start a reader with its close requests (SIGTERM,
// SIGINT, SIGHUP) at their defaults, also when the test itself runs where they
// are ignored (a job a shell starts in the background): a reader keeps what it
// inherits ignored, and the tests signal it.
class TCloseSignalDefaults {
public:
    TCloseSignalDefaults() {
        posix_spawnattr_init(&MAttributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&MAttributes, &defaults);
        posix_spawnattr_setflags(&MAttributes, POSIX_SPAWN_SETSIGDEF);
    }
    ~TCloseSignalDefaults() { posix_spawnattr_destroy(&MAttributes); }
    TCloseSignalDefaults(const TCloseSignalDefaults&) = delete;
    TCloseSignalDefaults& operator=(const TCloseSignalDefaults&) = delete;

    const posix_spawnattr_t* Get() const { return &MAttributes; }

private:
    posix_spawnattr_t MAttributes;
};

#pragma once

#include <cstdint>

/**
 * Where the worker posts its notifications: the owner queues each (code, loop index) to its own
 * thread, in posting order, and calls CRunEngine::OnRunNotify there. Called on the worker thread.
 */
class CRunNotifySink {
public:
    virtual ~CRunNotifySink() = default;
    virtual void PostRunNotify(int32_t code, int32_t index) = 0;

protected:
    CRunNotifySink() = default;
    CRunNotifySink(const CRunNotifySink&) = default;
    CRunNotifySink& operator=(const CRunNotifySink&) = default;
};

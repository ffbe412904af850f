// Objects that hold Direct3D resources in the default pool and so must give
// them up before a device reset and build them again after it.
#pragma once

#include <vector>

namespace QZCommonLib {

// Told after its client: objects that depend on a device client's resources
// (a road on the water plane, the renderer on the water surface).
class IDeviceLostObserver {
public:
    virtual void onDeviceReset() = 0;
    virtual void onDeviceLost() = 0;

protected:
    ~IDeviceLostObserver() = default;
};

// The observer list of a device client, made on the first addObserver.
class DeviceLostNotifier {
public:
    DeviceLostNotifier() = default;
    ~DeviceLostNotifier() { delete observers_; }
    DeviceLostNotifier(const DeviceLostNotifier&) = delete;
    DeviceLostNotifier& operator=(const DeviceLostNotifier&) = delete;

    // Appends the observer; no duplicate test, no removal. The observer must
    // outlive the client or the next lost or reset pass.
    void addObserver(IDeviceLostObserver* observer);

protected:
    void notifyLost() const;
    void notifyReset() const;

private:
    std::vector<IDeviceLostObserver*>* observers_ = nullptr;
};

// Every live client is in one process-wide registry, under a lock: clients
// are made and destroyed on several threads (effects on the battle logic
// thread, render targets and fonts on the main thread). lostAll and resetAll
// hold the lock for their whole walk, so a client whose construction starts
// meanwhile waits for the walk to end. A client must not be half-built or
// half-destroyed on another thread while a walk runs (its own part does not
// exist yet, or any more, when its base enters or leaves the registry). The
// client operations run with the lock held and may make or destroy clients.
class IUnManagedDeviceClient : public DeviceLostNotifier {
public:
    IUnManagedDeviceClient();
    virtual ~IUnManagedDeviceClient();

    // Release (and re-create) everything held in the default pool.
    virtual void onLostDevice() = 0;
    virtual void onResetDevice() = 0;

    // For each client in address order: its onLostDevice (onResetDevice),
    // then its observers' onDeviceLost (onDeviceReset) in the order added.
    // The run loop calls lostAll before a reset and resetAll after it.
    static void lostAll();
    static void resetAll();
};

}  // namespace QZCommonLib

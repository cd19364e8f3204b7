#pragma once

// Base of everything that holds device resources. A registered object is told
// to drop its resources before the device goes and to rebuild them afterwards.
class GraphicDevice {
public:
    GraphicDevice() = default;
    GraphicDevice(const GraphicDevice&) = delete;
    GraphicDevice& operator=(const GraphicDevice&) = delete;
    virtual ~GraphicDevice();

    virtual void Release() {}
    virtual void Recover() {}

    // Adds this object once to the device's registry.
    void RecoverMe();
    bool IsRegistered() const { return mRegistered; }

private:
    friend class Graphics;
    bool mRegistered = false;
};

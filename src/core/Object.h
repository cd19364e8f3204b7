#pragma once

#include <atomic>
#include <cstdint>

// The base of everything that updates or draws. An object never deletes
// itself: it is killed, and the ObjectManager that holds it deletes it two
// update steps later (so pointers to it stay valid until then).
class Object {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual void Update() {}
    virtual void UpdateFraction(float fraction) { (void)fraction; }
    virtual void Draw() {}
    // How a child reports to its owner; also what NotifyAll broadcasts.
    virtual void Notify(Object* sender) { (void)sender; }
    virtual void Kill() { mKilled = true; }
    // While paused (count above 0) the manager skips Update; Draw goes on.
    virtual void Pause() { ++mPauseCount; }
    virtual void Resume() {
        if (mPauseCount > 0) --mPauseCount;
    }

    bool IsKilled() const { return mKilled; }
    int32_t PauseCount() const { return mPauseCount; }
    int32_t Id() const { return mId; }
    const char* Name() const { return mName; }

    // The application's object-id counter: each new object takes its value
    // and raises it by one. Without one (no application) ids are 0.
    static void SetIdSource(std::atomic<int32_t>* counter);

    bool mKilled = false;
    int32_t mPauseCount = 0;
    int32_t mId = 0;
    int32_t mTag = 0;                   // free for subclasses; the framework never reads it
    const char* mName = "null object";  // type name; subclasses set their own
    float mDepth = 0.0f;                // sort key of Sort and DrawSorted
};

/*
 * Checks that two kinds of subject call their listeners in address order, whatever the order of
 * registration, and that registering a pointer twice adds no second call. Callbacks append numbers
 * to the shared vector heard, which is cleared before a new sequence is compared. Listeners sit in
 * arrays, so address order is index order. The notifier is also changed from inside a callback and
 * fired from another thread.
 */
#include "commonlib/base/ITemplateSubject.h"
#include "commonlib/base/QZAnyEventNotifire.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <thread>
#include <vector>

using QZCommonLib::IQZAnyEventListener;
using QZCommonLib::ITemplateObserver;
using QZCommonLib::ITemplateSubject;
using QZCommonLib::QZAnyEventNotifire;

namespace {

struct EndNotifyParam {
    bool flag;
};
struct OtherNotifyParam {
    int value;
};

std::vector<int> heard;

class Observer : public ITemplateObserver<EndNotifyParam> {
public:
    int index = 0;
    // The sign carries the flag, so index must not be 0: observer 1 told false records -1.
    void notify(const EndNotifyParam& record) override { heard.push_back(record.flag ? index : -index); }
};

// A window's shape: subject of two record types and observer of one of them.
class Window : public ITemplateSubject<EndNotifyParam>,
               public ITemplateSubject<OtherNotifyParam>,
               public ITemplateObserver<EndNotifyParam> {
public:
    void notify(const EndNotifyParam&) override { heard.push_back(100); }
};

}  // namespace

TEST(ITemplateSubject, NotifiesEachAttachedObserverOnceInAddressOrder) {
    heard.clear();
    Observer observers[4];
    for (int i = 0; i < 4; ++i) observers[i].index = i + 1;
    ITemplateSubject<EndNotifyParam> subject;
    for (int i : {2, 0, 3, 1, 0, 2}) subject.attach(&observers[i]);
    subject.notify(EndNotifyParam{true});
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 4}));

    // The subject face of a window is not taken over by its observer face.
    heard.clear();
    Window window;
    // Both subject bases have an attach, so the call must name its base. An unqualified notify
    // would reach the observer's override and record 100.
    window.ITemplateSubject<EndNotifyParam>::attach(&observers[0]);
    window.ITemplateSubject<EndNotifyParam>::notify(EndNotifyParam{false});
    window.ITemplateSubject<OtherNotifyParam>::notify(OtherNotifyParam{7});
    EXPECT_EQ(heard, (std::vector<int>{-1}));
}

namespace {

struct GameOverEvent {
    int result;
};

class Listener : public IQZAnyEventListener<GameOverEvent> {
public:
    int index = 0;
    std::function<void()> action;
    std::vector<DWORD> threads;
    void onEvent(const GameOverEvent& event) override {
        // Tens give the listener and units the event: 31 is the third listener hearing result 1.
        heard.push_back(index * 10 + event.result);
        threads.push_back(GetCurrentThreadId());
        // Runs inside fire(), so an action that adds or removes a listener changes the list in
        // mid-walk.
        if (action) action();
    }
};

}  // namespace

TEST(QZAnyEventNotifire, FiresOnceInAddressOrderAndFollowsChangesMadeDuringTheWalk) {
    heard.clear();
    Listener listeners[4];
    QZAnyEventNotifire<GameOverEvent> notifier;
    for (int i = 3; i >= 0; --i) {
        listeners[i].index = i + 1;
        notifier.addListener(&listeners[i]);
    }
    notifier.addListener(&listeners[1]);
    notifier.fire(GameOverEvent{1});
    EXPECT_EQ(heard, (std::vector<int>{11, 21, 31, 41}));

    // The first removes the third before the walk reaches it; the second adds
    // it back ahead of the walk the next time.
    heard.clear();
    listeners[0].action = [&] { notifier.removeListener(&listeners[2]); };
    notifier.fire(GameOverEvent{2});
    // The first listener still removes the third, which is already gone. The second then puts it
    // back at an address the walk has yet to reach, so it is heard in the same walk: 11, 21, 31,
    // 41.
    listeners[1].action = [&] { notifier.addListener(&listeners[2]); };
    notifier.fire(GameOverEvent{1});
    EXPECT_EQ(heard, (std::vector<int>{12, 22, 42, 11, 21, 31, 41}));

    listeners[0].action = nullptr;
    listeners[1].action = nullptr;
    notifier.removeListener(&listeners[1]);
    // Removing a listener that is no longer there changes nothing.
    notifier.removeListener(&listeners[1]);
    heard.clear();
    // The vectors have no lock; the join ends the other thread before they are read.
    std::thread([&] { notifier.fire(GameOverEvent{2}); }).join();
    EXPECT_EQ(heard, (std::vector<int>{12, 32, 42}));
    EXPECT_NE(listeners[0].threads.back(), GetCurrentThreadId()) << "fired on the calling thread";
}

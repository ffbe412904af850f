// A selected index of a list that opens and closes, telling its listeners of
// every selection.
#pragma once

#include "commonlib/base/ListenerSet.h"

namespace QZCommonLib {

class IListValue;

class IListSelectionValueChangeListener {
public:
    virtual void valueChanged(IListValue* source, int index) = 0;

protected:
    ~IListSelectionValueChangeListener() = default;
};

class IListValue {
public:
    virtual ~IListValue() = default;
    // Stores the index and closes the list, then tells every listener.
    virtual void setSelected(int index);
    virtual void setClosed(bool closed);
    virtual bool isClosed();
    virtual int getSelected();
    virtual void addListener(IListSelectionValueChangeListener* listener);
    // The listener, or null when it was not registered.
    virtual IListSelectionValueChangeListener* removeListener(IListSelectionValueChangeListener* listener);
    virtual void close();

private:
    int selected_ = 0;
    bool closed_ = true;
    ListenerSet<IListSelectionValueChangeListener> listeners_;
};

}  // namespace QZCommonLib

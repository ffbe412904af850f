#include "commonlib/framework/AutonomousObject.h"

#include "commonlib/base/AutoTermination.h"
#include "commonlib/framework/CacheAllocator.h"
#include "commonlib/base/ISingleton.h"

namespace QZCommonLib {

namespace {

// The one slab allocator of the self-updating objects, built by the first
// allocation or release on any thread. The exit sweep deletes it, and with it
// every object still in its chunks: nothing may allocate or free a
// self-updating object after that.
class slaballoc : public ISingleton<slaballoc>, public IAutoTermination {
public:
    static slaballoc* getInstance() { return lazyInstance(); }

    CacheAllocator allocator;
};

}  // namespace

AutonomousObject::~AutonomousObject() {
    if (attachedObject != nullptr) attachedObject->onDetached();
}

void* AutonomousObject::operator new(std::size_t size) noexcept {
    return slaballoc::getInstance()->allocator.allocate(size);
}

void AutonomousObject::operator delete(void* payload) noexcept {
    slaballoc::getInstance()->allocator.deallocate(payload);
}

std::size_t AutonomousObject::slabBlocksOut() { return slaballoc::getInstance()->allocator.blocksOut(); }

}  // namespace QZCommonLib

#include "commonlib/AutonomousObject.h"

#include "commonlib/CacheAllocator.h"

namespace QZCommonLib {

namespace {

// The one slab allocator of the self-updating objects, built by the first
// allocation or release.
class slaballoc {
public:
    static slaballoc* getInstance() {
        static slaballoc* instance = new slaballoc;
        return instance;
    }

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

}  // namespace QZCommonLib

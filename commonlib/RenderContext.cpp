/*
 * Holds the matrix stack and view matrix that place what is drawn, and publishes one context
 * through an atomic pointer. Stack operations change only the stack; applyWorldMatrix must follow
 * them before a draw for the result to take effect. The view matrix goes to the device at once.
 */
#include "commonlib/RenderContext.h"

#include "commonlib/3Denv/IEffectHook.h"

#include <atomic>
#include <stdexcept>

namespace QZCommonLib {

namespace {
std::atomic<RenderContext*> g_current{nullptr};
}  // namespace

RenderContext::RenderContext(IDirect3DDevice9* device) : device_(device) {
    // Comes before AddRef: the destructor does not run after a throw here, so a reference taken
    // earlier would leak.
    if (FAILED(D3DXCreateMatrixStack(0, &stack_))) throw std::runtime_error("D3DXCreateMatrixStack failed");
    device_->AddRef();
    D3DXMatrixIdentity(&view_);
}

RenderContext::~RenderContext() {
    RenderContext* self = this;
    // Clears the published pointer only if it still names this context; one published later stays.
    g_current.compare_exchange_strong(self, nullptr);
    stack_->Release();
    device_->Release();
}

RenderContext* RenderContext::current() {
    return g_current.load();
}

void RenderContext::setCurrent(RenderContext* context) {
    g_current.store(context);
}

void RenderContext::pushMatrix() {
    // Push duplicates the top, so later transforms start from the current placement until the
    // matching popMatrix.
    stack_->Push();
}

void RenderContext::popMatrix() {
    stack_->Pop();
}

void RenderContext::loadIdentity() {
    // Replaces only the top; the matrices saved below it stay.
    stack_->LoadIdentity();
}

void RenderContext::translate(float x, float y, float z) {
    stack_->TranslateLocal(x, y, z);
}

void RenderContext::multMatrix(const D3DXMATRIX& matrix) {
    stack_->MultMatrixLocal(&matrix);
}

const D3DXMATRIX& RenderContext::top() const {
    return *stack_->GetTop();
}

void RenderContext::applyWorldMatrix() {
    // While a render pass is installed its effect takes the matrix.
    if (IEffectHook* hook = installedEffectHook()) {
        hook->setWorldMatrix(*stack_->GetTop());
        return;
    }
    device_->SetTransform(D3DTS_WORLD, stack_->GetTop());
}

void RenderContext::setViewMatrix(const D3DXMATRIX& view) {
    view_ = view;
    device_->SetTransform(D3DTS_VIEW, &view_);
}

}  // namespace QZCommonLib

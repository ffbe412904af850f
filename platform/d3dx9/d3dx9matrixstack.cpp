// ID3DXMatrixStack over a vector of matrices.
#include "d3dx9math.h"

#include <com_object.h>

#include <new>
#include <vector>

namespace {

// The vector is never empty: the constructor puts one matrix in and Pop refuses to take the last.
// That is why the other methods use stack_.back() without a check.
class MatrixStack final : public platform::ComObject<ID3DXMatrixStack> {
public:
    MatrixStack() : stack_(1) {
        stack_.reserve(16);
        D3DXMatrixIdentity(&stack_.back());
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ID3DXMatrixStack) return give<ID3DXMatrixStack>(this, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT Push() override {
        try {
            // The top is copied to a local first, so the value pushed does not depend on storage
            // that push_back may reallocate.
            const D3DXMATRIX top = stack_.back();
            stack_.push_back(top);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    HRESULT Pop() override {
        if (stack_.size() == 1) return E_FAIL;
        stack_.pop_back();
        return S_OK;
    }

    HRESULT LoadIdentity() override {
        D3DXMatrixIdentity(&stack_.back());
        return S_OK;
    }

    HRESULT LoadMatrix(const D3DXMATRIX* m) override {
        if (!m) return E_POINTER;
        stack_.back() = *m;
        return S_OK;
    }

    HRESULT MultMatrix(const D3DXMATRIX* m) override {
        if (!m) return E_POINTER;
        // The top is both input and output, which D3DXMatrixMultiply allows. With a top that
        // translates x by 1, Scale(2, 2, 2) sends the origin to 1 and then 2, while ScaleLocal(2,
        // 2, 2) scales it first and leaves it at 1.
        D3DXMatrixMultiply(&stack_.back(), &stack_.back(), m);
        return S_OK;
    }

    HRESULT MultMatrixLocal(const D3DXMATRIX* m) override {
        if (!m) return E_POINTER;
        D3DXMatrixMultiply(&stack_.back(), m, &stack_.back());
        return S_OK;
    }

    HRESULT RotateAxis(const D3DXVECTOR3* axis, float angle) override {
        if (!axis) return E_POINTER;
        D3DXMATRIX r;
        // D3DXMatrixRotationAxis returns its output, so the pointer passed on is the local r,
        // which lives until the multiplication is done.
        return MultMatrix(D3DXMatrixRotationAxis(&r, axis, angle));
    }

    HRESULT RotateAxisLocal(const D3DXVECTOR3* axis, float angle) override {
        if (!axis) return E_POINTER;
        D3DXMATRIX r;
        return MultMatrixLocal(D3DXMatrixRotationAxis(&r, axis, angle));
    }

    HRESULT Scale(float x, float y, float z) override {
        D3DXMATRIX s;
        return MultMatrix(D3DXMatrixScaling(&s, x, y, z));
    }

    HRESULT ScaleLocal(float x, float y, float z) override {
        D3DXMATRIX s;
        return MultMatrixLocal(D3DXMatrixScaling(&s, x, y, z));
    }

    HRESULT Translate(float x, float y, float z) override {
        D3DXMATRIX t;
        return MultMatrix(D3DXMatrixTranslation(&t, x, y, z));
    }

    HRESULT TranslateLocal(float x, float y, float z) override {
        D3DXMATRIX t;
        return MultMatrixLocal(D3DXMatrixTranslation(&t, x, y, z));
    }

    // Points into the vector's own storage, so writes through it change the stack. A Push that
    // outgrows the capacity invalidates the pointer; after any other Push it refers to the level
    // below the new top.
    D3DXMATRIX* GetTop() override { return &stack_.back(); }

private:
    ~MatrixStack() override = default;

    std::vector<D3DXMATRIX> stack_;
};

}  // namespace

HRESULT D3DXCreateMatrixStack(DWORD flags, LPD3DXMATRIXSTACK* stack) {
    if (!stack) return E_POINTER;
    // A bad flags value returns before *stack is written, whereas a failed allocation of the
    // object sets it to null.
    if (flags != 0) return E_INVALIDARG;
    *stack = new (std::nothrow) MatrixStack();
    return *stack ? S_OK : E_OUTOFMEMORY;
}

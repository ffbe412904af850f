// Reference counts as Direct3D gives them: a binding is the device's own
// reference, which AddRef and Release do not count and which does not keep
// the device alive; a resource released while bound lives on until it is
// unbound; the device counts what the application holds plus one per
// publicly held resource. Leaks and early frees show under ASan and LSan.
#include "tests/support/DeviceFixture.h"

#include <epoxy/gl.h>

#include <atomic>
#include <thread>

using namespace d3d9test;

namespace {

class ReferenceTest : public TexelDrawFixture {
protected:
    // The device's count as Release returns it, left as it was.
    ULONG deviceCount() {
        device->AddRef();
        return device->Release();
    }

    IDirect3DVertexBuffer9* quadBuffer(D3DCOLOR color) {
        const ScreenVertex quad[4] = {{0, 0, 0.5f, 1, color, 0, 0},
                                      {8, 0, 0.5f, 1, color, 1, 0},
                                      {0, 8, 0.5f, 1, color, 0, 1},
                                      {8, 8, 0.5f, 1, color, 1, 1}};
        IDirect3DVertexBuffer9* buffer = nullptr;
        EXPECT_EQ(device->CreateVertexBuffer(sizeof(quad), 0, kScreenFvf, D3DPOOL_MANAGED, &buffer, nullptr),
                  D3D_OK);
        void* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, quad, sizeof(quad));
        buffer->Unlock();
        return buffer;
    }

    // The device's own device pointer gone: TearDown has nothing to release.
    void releaseDeviceLast(ULONG expected) {
        EXPECT_EQ(device->Release(), expected);
        device = nullptr;
    }
};

// GL names of what the last draw used: the buffer of the position attribute
// and the texture of unit 0.
GLuint drawnBuffer() {
    GLint name = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &name);
    return static_cast<GLuint>(name);
}

GLuint drawnTexture() {
    GLint active = 0, name = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    glActiveTexture(static_cast<GLenum>(active));
    return static_cast<GLuint>(name);
}

}  // namespace

TEST_F(ReferenceTest, PublicCountsIgnoreBindingsAndTheDeviceCountsEachHeldResource) {
    const ULONG alone = deviceCount();
    IDirect3DVertexBuffer9* buffer = quadBuffer(0xFFFFFFFF);
    IDirect3DTexture9* texture = makeTexture(2, 2, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFFFFFFFFu; });
    EXPECT_EQ(deviceCount(), alone + 2);

    EXPECT_EQ(buffer->AddRef(), 2u);
    EXPECT_EQ(buffer->Release(), 1u);
    ASSERT_EQ(device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    EXPECT_EQ(buffer->AddRef(), 2u) << "a binding is not a public reference";
    EXPECT_EQ(buffer->Release(), 1u);
    EXPECT_EQ(deviceCount(), alone + 2);

    // A texture's levels count on the texture; GetDevice counts on the device.
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    EXPECT_EQ(level->AddRef(), 3u);
    EXPECT_EQ(texture->Release(), 2u);
    EXPECT_EQ(level->Release(), 1u);
    IDirect3DDevice9* owner = nullptr;
    ASSERT_EQ(buffer->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    EXPECT_EQ(deviceCount(), alone + 3);
    owner->Release();

    // Released while bound: 0 publicly, and the device no longer held.
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(level->Release(), 0u);
    EXPECT_EQ(deviceCount(), alone);

    // Handed out again by the device, they hold it again.
    IDirect3DVertexBuffer9* again = nullptr;
    UINT offset = 0, stride = 0;
    ASSERT_EQ(device->GetStreamSource(0, &again, &offset, &stride), D3D_OK);
    EXPECT_EQ(again, buffer);
    EXPECT_EQ(deviceCount(), alone + 1);
    EXPECT_EQ(again->Release(), 0u);
    IDirect3DBaseTexture9* bound = nullptr;
    ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, texture);
    EXPECT_EQ(bound->AddRef(), 2u);
    EXPECT_EQ(bound->Release(), 1u);
    EXPECT_EQ(bound->Release(), 0u);
    EXPECT_EQ(deviceCount(), alone);
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetTexture(0, nullptr);
}

TEST_F(ReferenceTest, TheDevicesOwnSurfacesHoldItOnlyWhileHandedOut) {
    const ULONG alone = deviceCount();
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
    EXPECT_EQ(deviceCount(), alone + 2);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    EXPECT_EQ(target, back);
    EXPECT_EQ(target->Release(), 1u);
    EXPECT_EQ(back->Release(), 0u);
    EXPECT_EQ(depth->Release(), 0u);
    EXPECT_EQ(deviceCount(), alone);
    // Still the device's: drawing into the back buffer goes on.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204060, 1.f, 0), D3D_OK);
    EXPECT_EQ(pixel(0, 0), 0xFF204060u);
}

TEST_F(ReferenceTest, ABufferAndATextureReleasedWhileBoundDrawUntilUnbound) {
    IDirect3DVertexBuffer9* buffer = quadBuffer(0xFFFFFFFF);
    IDirect3DTexture9* texture = makeTexture(2, 2, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFF00FF00u; });
    device->SetFVF(kScreenFvf);
    device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
    device->SetTexture(0, texture);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(texture->Release(), 0u);

    // Two draws with both released: the memory is still the device's.
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(pixel(4, 4), 0xFF00FF00u);
    const GLuint glBuffer = drawnBuffer();
    const GLuint glTexture = drawnTexture();
    ASSERT_NE(glBuffer, 0u);
    ASSERT_NE(glTexture, 0u);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(pixel(4, 4), 0xFF00FF00u);
    EXPECT_TRUE(glIsBuffer(glBuffer));
    EXPECT_TRUE(glIsTexture(glTexture));

    // Unbound, they are destroyed with their GL objects.
    device->SetStreamSource(0, nullptr, 0, 0);
    EXPECT_FALSE(glIsBuffer(glBuffer));
    EXPECT_TRUE(glIsTexture(glTexture));
    device->SetTexture(0, nullptr);
    EXPECT_FALSE(glIsTexture(glTexture));
}

TEST_F(ReferenceTest, ReleasingTheDeviceWithEverythingBoundDestroysIt) {
    IDirect3DVertexBuffer9* buffer = quadBuffer(0xFFFFFFFF);
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
    IDirect3DTexture9* texture = makeTexture(2, 2, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFFFFFFFFu; });
    IDirect3DTexture9* targetTexture = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &targetTexture, nullptr), D3D_OK);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(targetTexture->GetSurfaceLevel(0, &target), D3D_OK);
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device->CreateDepthStencilSurface(16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr),
              D3D_OK);
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    IDirect3DProgram9* program = nullptr;
    ASSERT_EQ(device->CreateProgram("void main() { gl_Position = vec4(0, 0, 0, 1); }",
                                    "out vec4 color; void main() { color = vec4(1); }", &program),
              D3D_OK);

    device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
    device->SetIndices(indices);
    device->SetTexture(0, texture);
    device->SetTexture(1, targetTexture);
    ASSERT_EQ(device->SetRenderTarget(0, target), D3D_OK);
    ASSERT_EQ(device->SetDepthStencilSurface(depth), D3D_OK);
    device->SetVertexDeclaration(declaration);
    device->SetProgram(program);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);

    EXPECT_EQ(target->Release(), 1u);  // the level's reference was one to its texture
    for (IUnknown* held : std::initializer_list<IUnknown*>{buffer, indices, texture, targetTexture, depth,
                                                           declaration, program})
        EXPECT_EQ(held->Release(), 0u);
    // Nothing holds the device but the application: it goes, and what it had
    // bound goes with it (LeakSanitizer reports anything left).
    releaseDeviceLast(0);
}

TEST_F(ReferenceTest, AResourceReleasedAfterTheDeviceTakesTheDeviceWithIt) {
    // One released while bound, the last one holding the device; one never
    // bound. Each is released after the application let go of the device.
    IDirect3DVertexBuffer9* bound = quadBuffer(0xFFFFFFFF);
    IDirect3DTexture9* loose = makeTexture(2, 2, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFFFFFFFFu; });
    device->SetStreamSource(0, bound, 0, sizeof(ScreenVertex));
    releaseDeviceLast(2);
    EXPECT_EQ(loose->Release(), 0u);
    EXPECT_EQ(bound->Release(), 0u);  // the device goes here and unbinds it
}

using ThreadedReferenceTest = ReferenceTest;

TEST_F(ThreadedReferenceTest, LastReleaseOnAnotherThreadRacesTheUnbind) {
    // Whichever of the worker's last Release and the main thread's unbind
    // comes last destroys the texture, exactly once (ASan, LSan, TSan).
    for (int round = 0; round < 200; ++round) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        device->SetTexture(0, texture);
        std::atomic<bool> go{false};
        std::thread worker([&] {
            while (!go.load()) std::this_thread::yield();
            texture->Release();
        });
        go = true;
        device->SetTexture(0, nullptr);
        worker.join();
    }
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0), D3D_OK);
}

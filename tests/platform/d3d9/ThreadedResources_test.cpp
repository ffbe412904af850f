// Resources made and filled on another thread: the thread never needs the
// main thread (which sits blocked on it while it works), and what it wrote
// draws on the main thread at the next use. Also run under ThreadSanitizer.
#include "tests/support/DeviceFixture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace d3d9test;

namespace {

using namespace std::chrono_literals;

// Runs work on a new thread while this (the main, GL) thread does nothing but
// wait: if the work needed the main thread it would never finish.
template <class Work>
::testing::AssertionResult finishesWithoutTheMainThread(Work work) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(20s) != std::future_status::ready) {
        // The work is stuck; leave the process to the test timeout rather
        // than join a thread that never returns.
        std::abort();
    }
    done.get();
    return ::testing::AssertionSuccess();
}

struct Quad {
    ScreenVertex vertices[4];
};

Quad quadAt(float x0, float y0, float x1, float y1, D3DCOLOR color) {
    return {{{x0, y0, 0.5f, 1, color, 0, 0},
             {x1, y0, 0.5f, 1, color, 1, 0},
             {x0, y1, 0.5f, 1, color, 0, 1},
             {x1, y1, 0.5f, 1, color, 1, 1}}};
}

void fillTexture(IDirect3DTexture9* texture, D3DCOLOR top, D3DCOLOR bottom) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 2; ++y) {
        auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        row[0] = row[1] = y == 0 ? top : bottom;
    }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
}

class ThreadedResourceTest : public TexelDrawFixture {
protected:
    // Draws the buffers as an indexed quad with the texture.
    void drawWith(IDirect3DVertexBuffer9* vertices, IDirect3DIndexBuffer9* indices, IDirect3DTexture9* texture) {
        device->SetTexture(0, texture);
        device->SetFVF(kScreenFvf);
        device->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex));
        device->SetIndices(indices);
        ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        device->SetTexture(0, nullptr);
    }
};

}  // namespace

TEST_F(ThreadedResourceTest, MadeAndFilledOnAnotherThreadDrawOnTheMainThread) {
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DTexture9* texture = nullptr;
    EXPECT_TRUE(finishesWithoutTheMainThread([&] {
        ASSERT_EQ(device->CreateVertexBuffer(sizeof(Quad), D3DUSAGE_WRITEONLY, kScreenFvf, D3DPOOL_MANAGED, &vertices,
                                             nullptr), D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
        const Quad quad = quadAt(10, 10, 30, 30, 0xFFFFFFFF);
        std::memcpy(data, &quad, sizeof(quad));
        ASSERT_EQ(vertices->Unlock(), D3D_OK);
        ASSERT_EQ(device->CreateIndexBuffer(6 * sizeof(WORD), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr),
                  D3D_OK);
        ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
        const WORD list[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(data, list, sizeof(list));
        ASSERT_EQ(indices->Unlock(), D3D_OK);
        ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        fillTexture(texture, 0xFFFF0000, 0xFF00FF00);
    }));
    ASSERT_NE(texture, nullptr);
    drawWith(vertices, indices, texture);
    EXPECT_EQ(pixel(20, 12), 0xFFFF0000u);
    EXPECT_EQ(pixel(20, 28), 0xFF00FF00u);
    EXPECT_EQ(pixel(31, 20), 0xFF000000u);

    // Changed on the thread after their first upload: the next draw shows the
    // change (a discarding lock of the vertices, a sub-update of the texture).
    EXPECT_TRUE(finishesWithoutTheMainThread([&] {
        void* data = nullptr;
        ASSERT_EQ(vertices->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
        const Quad quad = quadAt(40, 10, 60, 30, 0xFFFFFFFF);
        std::memcpy(data, &quad, sizeof(quad));
        ASSERT_EQ(vertices->Unlock(), D3D_OK);
        fillTexture(texture, 0xFF0000FF, 0xFFFFFF00);
    }));
    drawWith(vertices, indices, texture);
    EXPECT_EQ(pixel(50, 12), 0xFF0000FFu);
    EXPECT_EQ(pixel(50, 28), 0xFFFFFF00u);

    // Released there too: the GL objects go at the main thread's next call.
    EXPECT_TRUE(finishesWithoutTheMainThread([&] {
        vertices->Release();
        indices->Release();
        texture->Release();
    }));
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    EXPECT_EQ(pixel(50, 12), 0xFF000000u);
}

TEST_F(ThreadedResourceTest, ALockHeldOnAnotherThreadNeverStopsADraw) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    fillTexture(texture, 0xFFFF0000, 0xFFFF0000);
    device->SetTexture(0, texture);
    drawScreenRect(0, 0, 8, 8, 0xFFFFFFFF);

    // The thread holds the texture locked while the main thread draws with
    // it: the draw goes on with what GL holds, and the write shows after the
    // unlock.
    std::mutex mutex;
    std::condition_variable changed;
    int step = 0;
    auto waitFor = [&](int wanted) {
        std::unique_lock<std::mutex> hold(mutex);
        changed.wait(hold, [&] { return step >= wanted; });
    };
    auto advance = [&](int to) {
        {
            std::lock_guard<std::mutex> hold(mutex);
            step = to;
        }
        changed.notify_all();
    };
    std::thread writer([&] {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        advance(1);
        waitFor(2);
        for (int y = 0; y < 2; ++y) {
            auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            row[0] = row[1] = 0xFF00FF00;
        }
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        advance(3);
    });
    waitFor(1);
    drawScreenRect(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(pixel(4, 4), 0xFFFF0000u);
    advance(2);
    waitFor(3);
    writer.join();
    drawScreenRect(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(pixel(4, 4), 0xFF00FF00u);
    texture->Release();
}

TEST_F(ThreadedResourceTest, StreamOfDiscardingLocksWhileTheMainThreadDraws) {
    // A thread rewrites a dynamic buffer over and over while the main thread
    // draws from it: every frame shows one whole quad the thread wrote.
    IDirect3DVertexBuffer9* vertices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof(Quad), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kScreenFvf,
                                         D3DPOOL_DEFAULT, &vertices, nullptr), D3D_OK);
    auto write = [&](D3DCOLOR color) {
        void* data = nullptr;
        ASSERT_EQ(vertices->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
        const Quad quad = quadAt(0, 0, 8, 8, color);
        std::memcpy(data, &quad, sizeof(quad));
        ASSERT_EQ(vertices->Unlock(), D3D_OK);
    };
    write(0xFF0000FF);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (DWORD i = 0; !stop.load(); ++i) write(i % 2 == 0 ? 0xFFFF0000 : 0xFF00FF00);
    });
    device->SetFVF(kScreenFvf);
    device->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex));
    for (int frame = 0; frame < 40; ++frame) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        const D3DCOLOR corner = pixel(0, 0);
        EXPECT_EQ(pixel(7, 7), corner) << frame;
        EXPECT_NE(corner, 0xFF000000u) << frame;
    }
    stop = true;
    writer.join();
    vertices->Release();
}

TEST_F(ThreadedResourceTest, ADiscardingLockInProgressDrawsTheLastWholeImage) {
    // Filled on the main thread but never drawn; then a thread holds a
    // discarding lock while the main thread draws: the draw shows the last
    // unlocked image, not the half-written one and not nothing.
    IDirect3DVertexBuffer9* vertices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof(Quad), D3DUSAGE_DYNAMIC, kScreenFvf, D3DPOOL_DEFAULT, &vertices,
                                         nullptr), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    const Quad first = quadAt(0, 0, 8, 8, 0xFFFF0000);
    std::memcpy(data, &first, sizeof(first));
    ASSERT_EQ(vertices->Unlock(), D3D_OK);

    std::promise<void> locked, drawn;
    std::thread writer([&] {
        void* bytes = nullptr;
        ASSERT_EQ(vertices->Lock(0, 0, &bytes, D3DLOCK_DISCARD), D3D_OK);
        std::memset(bytes, 0, sizeof(Quad));  // half-way: nothing to draw yet
        locked.set_value();
        drawn.get_future().wait();
        const Quad second = quadAt(0, 0, 8, 8, 0xFF00FF00);
        std::memcpy(bytes, &second, sizeof(second));
        ASSERT_EQ(vertices->Unlock(), D3D_OK);
    });
    locked.get_future().wait();
    device->SetFVF(kScreenFvf);
    device->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(pixel(4, 4), 0xFFFF0000u);
    drawn.set_value();
    writer.join();
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(pixel(4, 4), 0xFF00FF00u);
    vertices->Release();
}

TEST_F(ThreadedResourceTest, ReleasedOnAnotherThreadWhileTheMainThreadDrawsWithOthers) {
    // What bullets and effects hold: drawn (so uploaded) on the main thread,
    // then released on the logic thread while the main thread goes on
    // drawing with what stays and making new resources.
    constexpr int kDying = 24;
    std::vector<IDirect3DTexture9*> dying(kDying, nullptr);
    std::vector<IDirect3DVertexBuffer9*> dyingQuads(kDying, nullptr);
    for (int i = 0; i < kDying; ++i) {
        ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dying[i], nullptr), D3D_OK);
        fillTexture(dying[i], 0xFF000000u | static_cast<D3DCOLOR>(i + 1), 0xFF000000u | static_cast<D3DCOLOR>(i + 1));
        ASSERT_EQ(device->CreateVertexBuffer(sizeof(Quad), D3DUSAGE_WRITEONLY, kScreenFvf, D3DPOOL_MANAGED,
                                             &dyingQuads[i], nullptr), D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(dyingQuads[i]->Lock(0, 0, &data, 0), D3D_OK);
        const Quad quad = quadAt(0, 0, 8, 8, 0xFFFFFFFF);
        std::memcpy(data, &quad, sizeof(quad));
        ASSERT_EQ(dyingQuads[i]->Unlock(), D3D_OK);
        device->SetTexture(0, dying[i]);
        device->SetFVF(kScreenFvf);
        device->SetStreamSource(0, dyingQuads[i], 0, sizeof(ScreenVertex));
        ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
        EXPECT_EQ(pixel(4, 4), 0xFF000000u | static_cast<D3DCOLOR>(i + 1));
    }
    device->SetStreamSource(0, nullptr, 0, 0);
    IDirect3DTexture9* staying = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &staying, nullptr), D3D_OK);
    fillTexture(staying, 0xFF00FF00, 0xFF00FF00);

    std::atomic<bool> released{false};
    std::thread logic([&] {
        for (int i = 0; i < kDying; ++i) {
            dying[i]->Release();
            dyingQuads[i]->Release();
            std::this_thread::sleep_for(1ms);
        }
        released = true;
    });
    for (int frame = 0; !released.load() || frame < 8; ++frame) {
        // A new resource each frame, drawn beside the one that stays.
        IDirect3DTexture9* fresh = nullptr;
        ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &fresh, nullptr), D3D_OK);
        fillTexture(fresh, 0xFF0000FF, 0xFF0000FF);
        device->SetTexture(0, staying);
        drawScreenRect(0, 0, 8, 8, 0xFFFFFFFF);
        device->SetTexture(0, fresh);
        drawScreenRect(10, 0, 18, 8, 0xFFFFFFFF);
        EXPECT_EQ(pixel(4, 4), 0xFF00FF00u) << frame;
        EXPECT_EQ(pixel(14, 4), 0xFF0000FFu) << frame;
        device->SetTexture(0, nullptr);
        fresh->Release();
    }
    logic.join();
    staying->Release();
}

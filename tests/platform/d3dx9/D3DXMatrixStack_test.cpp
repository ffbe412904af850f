/*
 * Exercises the D3DX matrix stack through its interface: pushing and popping, operations applied
 * after the top matrix or before it, reference counting and refused arguments. The fixture makes a
 * fresh stack for each test and releases it afterwards. Most checks send a point through the top
 * matrix, so they test what the matrix does rather than its elements.
 */
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class MatrixStackTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(D3DXCreateMatrixStack(0, &stack_), S_OK); }
    void TearDown() override {
        // TearDown runs even when creation failed in SetUp, and then there is nothing to release.
        if (stack_) {
            // A count of zero shows that the test gave back the references it took, so a test that
            // adds one must also release it.
            EXPECT_EQ(stack_->Release(), 0u);
        }
    }

    // Where the top matrix takes a point.
    D3DXVECTOR3 apply(const D3DXVECTOR3& v) {
        D3DXVECTOR3 out;
        D3DXVec3TransformCoord(&out, &v, stack_->GetTop());
        return out;
    }

    void expectPoint(const D3DXVECTOR3& in, const D3DXVECTOR3& expected) {
        const D3DXVECTOR3 out = apply(in);
        EXPECT_NEAR(out.x, expected.x, 1e-5f);
        EXPECT_NEAR(out.y, expected.y, 1e-5f);
        EXPECT_NEAR(out.z, expected.z, 1e-5f);
    }

    LPD3DXMATRIXSTACK stack_ = nullptr;
};

}  // namespace

TEST_F(MatrixStackTest, StartsAtTheIdentityAndPopsBack) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_EQ(*stack_->GetTop(), identity);

    EXPECT_EQ(stack_->Translate(1, 2, 3), S_OK);
    EXPECT_EQ(stack_->Push(), S_OK);
    EXPECT_EQ(stack_->Scale(2, 2, 2), S_OK);
    expectPoint({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(stack_->Pop(), S_OK);
    expectPoint({0, 0, 0}, {1, 2, 3});

    // The last matrix stays.
    EXPECT_EQ(stack_->Pop(), E_FAIL);
    expectPoint({0, 0, 0}, {1, 2, 3});
    EXPECT_EQ(stack_->LoadIdentity(), S_OK);
    EXPECT_EQ(*stack_->GetTop(), identity);
}

TEST_F(MatrixStackTest, PlainOperationsApplyAfterTheTopAndLocalOnesBefore) {
    // Plain: translate, then scale the result.
    stack_->Translate(1, 0, 0);
    stack_->Scale(2, 2, 2);
    expectPoint({0, 0, 0}, {2, 0, 0});

    // Local: the scale happens first, in the translated frame.
    stack_->LoadIdentity();
    stack_->TranslateLocal(1, 0, 0);
    stack_->ScaleLocal(2, 2, 2);
    expectPoint({0, 0, 0}, {1, 0, 0});
    // The point is doubled to 2 in its own frame and then moved by 1, giving 3; the plain order
    // would give 4.
    expectPoint({1, 0, 0}, {3, 0, 0});

    const D3DXVECTOR3 z(0, 0, 1);
    stack_->LoadIdentity();
    stack_->TranslateLocal(10, 0, 0);
    stack_->RotateAxisLocal(&z, D3DX_PI / 2);
    expectPoint({1, 0, 0}, {10, 1, 0});

    stack_->LoadIdentity();
    stack_->Translate(10, 0, 0);
    stack_->RotateAxis(&z, D3DX_PI / 2);
    // The move comes first here, to (11, 0, 0), and the turn then swings the whole offset round to
    // y.
    expectPoint({1, 0, 0}, {0, 11, 0});

    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 0, 5, 0);
    stack_->LoadIdentity();
    stack_->ScaleLocal(3, 3, 3);
    stack_->MultMatrix(&t);
    expectPoint({1, 1, 1}, {3, 8, 3});
    stack_->LoadIdentity();
    stack_->ScaleLocal(3, 3, 3);
    stack_->MultMatrixLocal(&t);
    // The local move happens before the scale, so y is (1 + 5) x 3 = 18, against 1 x 3 + 5 = 8
    // above.
    expectPoint({1, 1, 1}, {3, 18, 3});

    stack_->LoadMatrix(&t);
    EXPECT_EQ(*stack_->GetTop(), t);
}

TEST_F(MatrixStackTest, DeepPushesKeepEveryLevel) {
    for (int i = 0; i < 100; ++i) {
        // Push copies the top matrix, so each level starts from the one below and adds 1. After
        // 100 rounds the top moves by 100, and popping down to level i must uncover a move of i.
        ASSERT_EQ(stack_->Push(), S_OK);
        stack_->TranslateLocal(1, 0, 0);
    }
    expectPoint({0, 0, 0}, {100, 0, 0});
    for (int i = 99; i >= 0; --i) {
        ASSERT_EQ(stack_->Pop(), S_OK);
        expectPoint({0, 0, 0}, {static_cast<float>(i), 0, 0});
    }
}

TEST_F(MatrixStackTest, ReferenceCountAndBadArguments) {
    EXPECT_EQ(stack_->AddRef(), 2u);
    EXPECT_EQ(stack_->Release(), 1u);
    void* same = nullptr;
    ASSERT_EQ(stack_->QueryInterface(IID_ID3DXMatrixStack, &same), S_OK);
    EXPECT_EQ(same, stack_);
    // QueryInterface added a reference for the pointer it handed out, and this release gives it
    // back.
    EXPECT_EQ(stack_->Release(), 1u);
    // Starting from a non-null pointer shows that the refused query really clears it.
    void* other = &same;
    EXPECT_EQ(stack_->QueryInterface(GUID_NULL, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(stack_->MultMatrix(nullptr), E_POINTER);
    EXPECT_EQ(stack_->RotateAxis(nullptr, 1.0f), E_POINTER);
    EXPECT_EQ(D3DXCreateMatrixStack(0, nullptr), E_POINTER);
    LPD3DXMATRIXSTACK none = nullptr;
    EXPECT_EQ(D3DXCreateMatrixStack(1, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

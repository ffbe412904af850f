// Model files read back: resgen's sample models with every node, track and
// material; the version rules; malformed files refused with the reader's
// texts; model scripts, the factory by extension and the on-demand cache.
#include "tests/support/TempDir.h"

#include <commonlib/models/Object3D.h>
#include <commonlib/models/Object3DFactory.h>
#include <commonlib/models/OndemandSceneCache.h>
#include <commonlib/models/LODObject3D.h>
#include <tools/resgen/ModelWriter.h>
#include <tools/resgen/SampleModels.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

using namespace QZCommonLib;
using resgen::ByteWriter;
using resgen::ModelFile;
using resgen::ModelNode;

namespace {

// Positions and normals pass through model space on their way into the file and back out, so they
// return with rounding errors and cannot be compared exactly.
constexpr float kTolerance = 1e-4f;

void expectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const std::string& where) {
    EXPECT_NEAR(a.x, b.x, kTolerance) << where;
    EXPECT_NEAR(a.y, b.y, kTolerance) << where;
    EXPECT_NEAR(a.z, b.z, kTolerance) << where;
}

// Compares component by component, so q and -q count as different although they stand for the same
// rotation. The sign has to survive the file too.
void expectNear(const Quaternion& a, const Quaternion& b, const std::string& where) {
    EXPECT_NEAR(a.w, b.w, kTolerance) << where;
    EXPECT_NEAR(a.x, b.x, kTolerance) << where;
    EXPECT_NEAR(a.y, b.y, kTolerance) << where;
    EXPECT_NEAR(a.z, b.z, kTolerance) << where;
}

// The writer ends a track with its last key twice; the rest is as given.
template <class T, class Value>
void expectTrack(const std::vector<resgen::ModelKey<T>>& keys, const KeyTrack* track, Value value,
                 const std::string& where) {
    // A node without keys has no track object at all, not an empty one.
    if (keys.empty()) {
        EXPECT_EQ(track, nullptr) << where;
        return;
    }
    ASSERT_NE(track, nullptr) << where;
    ASSERT_EQ(track->frames().size(), keys.size() + 1) << where;
    // Runs one step past the source keys, and std::min holds the index at the last of them. With
    // three keys, i = 3 compares the track's fourth entry with key 2.
    for (size_t i = 0; i <= keys.size(); ++i) {
        const auto& key = keys[std::min(i, keys.size() - 1)];
        EXPECT_EQ(track->frames()[i], key.frame) << where << " key " << i;
        value(key.value, track->values()[i], where + " key " + std::to_string(i));
    }
}

// Walks the source tree and the loaded one side by side, recursing into the children. An ASSERT
// leaves only the current call, so after a mismatch in one branch its siblings are still compared.
void expectSameTree(const ModelNode& source, const LinkedMesh& node) {
    const std::string where = "node " + source.name;
    EXPECT_EQ(node.name(), source.name);
    expectNear(node.position(), source.position, where);
    expectNear(node.rotation(), source.rotation, where);
    expectTrack(source.positionKeys, node.positionTrack(),
                [](const D3DXVECTOR3& want, const KeyTrack::Value& got, const std::string& w) {
                    expectNear(D3DXVECTOR3(got[0], got[1], got[2]), want, w);
                }, where);
    expectTrack(source.rotationKeys, node.rotationTrack(),
                [](const Quaternion& want, const KeyTrack::Value& got, const std::string& w) {
                    // A rotation key holds w first, in the same order as the members of
                    // Quaternion; a position key uses the first three values.
                    expectNear(Quaternion{got[0], got[1], got[2], got[3]}, want, w);
                }, where);
    // Compares presence before content, so that a mesh missing on one side ends the call before it
    // is dereferenced.
    ASSERT_EQ(node.mesh() != nullptr, source.mesh.has_value()) << where;
    if (source.mesh) {
        const auto& got = node.mesh()->vertices();
        ASSERT_EQ(got.size(), source.mesh->size()) << where;
        for (size_t i = 0; i < got.size(); ++i) {
            // Written in model space, read back into the parent's frame.
            expectNear(got[i].position, (*source.mesh)[i].position, where + " vertex " + std::to_string(i));
            expectNear(got[i].normal, (*source.mesh)[i].normal, where);
            // Texture coordinates are copied and not transformed, so they have to match to the
            // bit.
            EXPECT_EQ(got[i].u, (*source.mesh)[i].u);
            EXPECT_EQ(got[i].v, (*source.mesh)[i].v);
        }
    }
    // childCount() and the size of the list are checked separately, as the node reports them
    // through two different calls.
    ASSERT_EQ(node.childCount(), static_cast<int32_t>(source.children.size())) << where;
    ASSERT_EQ(node.children().size(), source.children.size()) << where;
    for (size_t i = 0; i < source.children.size(); ++i) {
        EXPECT_EQ(node.children()[i]->parent(), &node);
        expectSameTree(source.children[i], *node.children()[i]);
    }
}

// The scale applies to red, green and blue; alpha is expected as it stands in the source.
void expectColour(const D3DCOLORVALUE& got, const D3DXCOLOR& want, float scale, const std::string& where) {
    EXPECT_FLOAT_EQ(got.r, want.r * scale) << where;
    EXPECT_FLOAT_EQ(got.g, want.g * scale) << where;
    EXPECT_FLOAT_EQ(got.b, want.b * scale) << where;
    EXPECT_FLOAT_EQ(got.a, want.a) << where;
}

void expectSameModel(const ModelFile& source, const Object3D& model) {
    ASSERT_EQ(model.materialCount(), source.materials.size());
    for (uint32_t i = 0; i < model.materialCount(); ++i) {
        const resgen::ModelMaterial& want = source.materials[i];
        const SimpleMaterial* got = model.material(i);
        ASSERT_NE(got, nullptr);
        const std::string where = "material " + std::to_string(i);
        expectColour(got->material().Ambient, want.ambient, 1.0f, where);
        expectColour(got->material().Diffuse, want.diffuse, 1.0f, where);
        // The source has no emissive colour of its own: it is the diffuse colour times the
        // emissive scale.
        expectColour(got->material().Emissive, want.diffuse, want.emissiveScale, where);
        EXPECT_EQ(got->value(), want.value);
        ASSERT_EQ(got->textureRecord() != nullptr, want.texture.has_value()) << where;
        if (want.texture) {
            EXPECT_EQ(got->textureRecord()->width, want.texture->width);
            EXPECT_EQ(got->textureRecord()->height, want.texture->height);
            EXPECT_EQ(got->textureRecord()->rgb, want.texture->rgb);
        }
    }
    expectSameTree(source.root, *model.root());
}

// Tests hand over bytes and get back a model or the text it was refused with. The TempDir member
// gives a test its own folder for the files it writes.
class ModelFiles : public ::testing::Test {
protected:
    // Writes the bytes as a file and loads it.
    std::unique_ptr<Object3D> load(const std::string& bytes, const std::string& name = "model.gdt") {
        dir.write(name, bytes);
        return std::make_unique<Object3D>(name.c_str());
    }
    // The text thrown as a const char* by loading the bytes; "" when none.
    std::string loadError(const std::string& bytes) {
        // Malformed content is reported by throwing a const char*, and that is all that is caught
        // here. A std::runtime_error, as thrown for a missing file, goes on to the test and fails
        // it.
        try {
            load(bytes);
        } catch (const char* text) {
            return text;
        }
        return "";
    }
    TempDir dir;
};

// A version-v header with no materials, the node marker, and a root node
// record of the given body (after its child count and name).
std::string bareModel(int32_t version, uint32_t children, const std::string& body) {
    // The layout is used by offset further down: 'p' at 0, the version at 1, the material count at
    // 5, 'e' at 9, the node marker at 10, the child count at 11, the name at 15 to 19 and the body
    // from 20 on.
    ByteWriter out;
    out.u8('p');
    out.u32(static_cast<uint32_t>(version));
    out.u32(0);
    out.u8('e');
    out.u8('N');
    out.u32(children);
    out.text(std::string("root") + '\0');
    out.text(body);
    return out.take();
}

// One triangle's mesh record at the given positions (normals up).
std::string triangle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
    // A vertex takes 36 bytes, three vectors in the order normal, texture coordinates, position,
    // so a triangle takes 108.
    ByteWriter out;
    out.u8('T');
    out.u32(1);
    for (const D3DXVECTOR3& p : {a, b, c}) {
        out.vec3({0, 1, 0});
        out.vec3({0, 0, 0});
        out.vec3(p);
    }
    return out.take();
}

// The quaternion is written w first, so (1, 0, 0, 0) means no rotation.
std::string restPose(const D3DXVECTOR3& p) {
    ByteWriter out;
    out.u8('B');
    out.vec3(p);
    out.quaternion({1, 0, 0, 0});
    return out.take();
}

// A model as a script's prototype: its materials carry no texture records.
ModelFile prototype(ModelFile model) {
    // The model is taken by value, so stripping the textures leaves the caller's copy alone.
    for (auto& material : model.materials) material.texture.reset();
    return model;
}

}  // namespace

// ---------------------------------------------------------------- round trip

TEST_F(ModelFiles, SampleModelsReadBackWithEveryNodeTrackAndMaterial) {
    const std::vector<std::pair<std::string, ModelFile>> models = {
        {"sky", resgen::skyDome()},     {"tree1", resgen::tree(1)}, {"tree2", resgen::tree(2)},
        {"tree3", resgen::tree(3)},     {"house", resgen::house()}, {"figure", resgen::testFigure()},
    };
    for (const auto& [name, source] : models) {
        SCOPED_TRACE(name);
        const auto model = load(resgen::writeGdt(source), name + ".gdt");
        expectSameModel(source, *model);
    }
}

TEST_F(ModelFiles, FigureWalksInOppositePhaseAndStartsAtItsRestPose) {
    const auto model = load(resgen::writeGdt(resgen::testFigure()));
    const LinkedMesh* left = model->root()->findNode("HIP_l");  // names match ignoring case
    const LinkedMesh* right = model->root()->findNode("hip_R");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // A quarter of the cycle: the legs swing to opposite sides.
    const uint32_t quarter = resgen::kWalkLength / 4;
    const Quaternion l = left->rotationAt(static_cast<int32_t>(quarter));
    const Quaternion r = right->rotationAt(static_cast<int32_t>(quarter));
    // The x of a rotation about the x axis is the sine of half the angle. A swing of 0.6 rad gives
    // sin 0.3 = 0.296, so 0.25 asks for nearly the full swing.
    EXPECT_GT(std::abs(l.x), 0.25f);
    // Opposite x with the same w is the same angle turned the other way.
    EXPECT_NEAR(l.x, -r.x, kTolerance);
    EXPECT_NEAR(l.w, r.w, kTolerance);
    // The rest pose is the first key; the last key of the loop is reached.
    expectNear(left->rotation(), left->rotationAt(0), "rest");
    expectNear(left->rotationAt(static_cast<int32_t>(resgen::kWalkLength)), left->rotationAt(0), "loop end");
    // The root, two nodes below it, and four limbs of two nodes: 11.
    EXPECT_EQ(model->nodeCount(), 1 + 2 + 4 * 2);
}

TEST_F(ModelFiles, BoxCoversEveryMeshPlacedByItsParent) {
    const auto model = load(resgen::writeGdt(resgen::testFigure()));
    const BoundingBox* box = model->boundingBox();
    // The feet reach the ground, the head y = 2, the arms hang outside the torso.
    EXPECT_NEAR(box->corner(BoundingBox::kX0Y0Z0).y, 0.0f, kTolerance);
    EXPECT_NEAR(box->corner(BoundingBox::kX1Y1Z1).y, 2.0f, kTolerance);
    EXPECT_NEAR(box->corner(BoundingBox::kX0Y0Z0).x, -0.56f, kTolerance);
    EXPECT_NEAR(box->corner(BoundingBox::kX1Y1Z1).x, 0.56f, kTolerance);
}

// ---------------------------------------------------------------- versions

TEST_F(ModelFiles, VersionThreeHoldsModelSpacePositions) {
    // A parent at (4, 0, 0) with a child at (10, 0, 0), both in model space.
    const std::string child = [] {
        // Built once and used for both versions. The child's rest position and its mesh are given
        // in model space, as these versions store them.
        ByteWriter out;
        out.u8('N');
        out.u32(0);
        out.text(std::string("child") + '\0');
        out.text(restPose({10, 0, 0}));
        out.text(triangle({10, 0, 0}, {11, 0, 0}, {10, 1, 0}));
        out.u8('E');
        return out.take();
    }();
    for (int32_t version : {0, 3}) {
        SCOPED_TRACE(version);
        std::string bytes = bareModel(version, 1, restPose({4, 0, 0}) + child + "E");
        // Drops the first five bytes, the small 'p' and the version number, and puts a capital 'P'
        // in front. That signature stands for a file without a version field, so the material
        // count follows at once.
        if (version == 0) bytes = "P" + bytes.substr(5);  // no version field
        const auto model = load(bytes);
        const LinkedMesh* node = model->root()->findNode("child");
        ASSERT_NE(node, nullptr);
        // 10 in model space less the parent's 4 gives 6 in the parent's frame. The mesh below
        // moves by the same amount, while the root has no parent and keeps its 4.
        expectNear(node->position(), {6, 0, 0}, "child position");
        expectNear(node->mesh()->vertices()[0].position, {6, 0, 0}, "mesh moved by the parent's position");
        expectNear(model->root()->position(), {4, 0, 0}, "root");
    }
}

TEST_F(ModelFiles, VersionFourMapsChildMeshesIntoTheParentsFrame) {
    // The root at (4, 0, 0) turned; a child mesh in model space reads back in
    // the frame of the root (where it is drawn), and placing it by the root's
    // rest matrix gives the model-space position again.
    Quaternion turn;
    // The turn is what separates this case from a plain shift: with an unrotated root, subtracting
    // its position would be enough.
    quaternionFromAxisAngle(&turn, 0.7f, {0, 1, 0});
    ByteWriter root;
    root.u8('B');
    root.vec3({4, 0, 0});
    root.quaternion(turn);
    // The name and the child count contain zero bytes, so the length of 6 is passed explicitly;
    // otherwise the string would end at the first zero. The child has no rest pose record, only
    // its mesh.
    const std::string child = "N" + std::string("\0\0\0\0c\0", 6) + triangle({5, 1, 2}, {6, 1, 2}, {5, 2, 2}) + "E";
    const auto model = load(bareModel(4, 1, root.bytes() + child + "E"));
    D3DXMATRIX rest;
    model->root()->getRestModelMatrix(&rest);
    D3DXVECTOR3 back;
    // The matrix leads from the root's frame to model space, the reverse of what the reader did to
    // the vertex, so (5, 1, 2) has to come out again.
    D3DXVec3TransformCoord(&back, &model->root()->children()[0]->mesh()->vertices()[0].position, &rest);
    expectNear(back, {5, 1, 2}, "placed back");
    const D3DXVECTOR3 local = model->root()->children()[0]->mesh()->vertices()[0].position;
    // Undoing the position alone would leave (5 - 4, 1, 2) = (1, 1, 2). The vertex has to differ
    // from that in x or z, which shows that the rotation was undone as well.
    EXPECT_GT(std::abs(local.x - 1.0f) + std::abs(local.z - 2.0f), 0.1f) << "the turn is undone too";
}

// ---------------------------------------------------------------- materials

TEST_F(ModelFiles, MaterialListRules) {
    // Two slots, one flagged material, then 'e': slot 1 stays null.
    ByteWriter out;
    out.u8('p');
    out.u32(4);
    out.u32(2);
    // The capital 'C' puts two words before the colours, and the second of them is read back
    // through value(). The small 'c' used further down goes straight to the colours.
    out.u8('C');
    out.u32(1);
    out.u32(7);
    out.colour({0.1f, 0.2f, 0.3f, 1});
    out.colour({0.5f, 0.5f, 0.5f, 1});
    out.colour({0.2f, 0.2f, 0.2f, 1});
    out.f32(0.4f);
    out.f32(2.0f);  // specular scale
    out.f32(0.5f);  // emissive scale
    out.u8('e');    // texture tag slot: the next entry's tag, which ends the list
    out.u8('N');
    out.u32(0);
    // The name r with its end, followed by the tag that closes the node. The explicit length keeps
    // the zero byte in the string.
    out.text(std::string("r\0E", 3));
    const auto model = load(out.take());
    ASSERT_EQ(model->materialCount(), 2u);
    const SimpleMaterial* m = model->material(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(model->material(1), nullptr);
    EXPECT_EQ(m->value(), 7u);
    // The specular colour's 0.2 times the scale 2.0.
    EXPECT_FLOAT_EQ(m->material().Specular.r, 0.4f);
    // The file holds the power as a fraction: 0.4 * 100 = 40.
    EXPECT_FLOAT_EQ(m->material().Power, 40.0f);
    // The diffuse 0.5 times the emissive scale 0.5. Alpha is not scaled and stays 1.
    EXPECT_FLOAT_EQ(m->material().Emissive.g, 0.25f);
    EXPECT_FLOAT_EQ(m->material().Emissive.a, 1.0f);
    EXPECT_TRUE(m->specularEnabled());
}

TEST(Materials, SpecularSwitch) {
    SimpleMaterial material;
    EXPECT_FALSE(material.specularEnabled());
    // The last argument is the power. Zero does not switch the highlight on and 5 does, but a
    // later zero does not switch it off again.
    material.setSpecular(0, 0, 0, 1, 0);
    EXPECT_FALSE(material.specularEnabled());
    material.setSpecular(0, 0, 0, 1, 5);
    EXPECT_TRUE(material.specularEnabled());
    material.setSpecular(0, 0, 0, 1, 0);
    EXPECT_TRUE(material.specularEnabled()) << "never switched off";
}

TEST(TextureRecords, KeyedPixelsBecomeClear) {
    ByteWriter out;
    out.u32(0);
    out.u32(2);
    out.u32(2);
    out.u32(1);
    out.u8(1);
    out.u32(0x00FF00FF);
    out.text(std::string("\xFF\x00\xFF\x10\x20\x30", 6));
    std::istringstream in(out.take());
    // The reader is told the length of its stream and checks sizes against it: four words, one
    // flag byte, the key and six colour bytes are 16 + 1 + 4 + 6 = 27.
    ModelReader reader(in, 27, "short");
    const TextureRecord record = TextureRecord::read(reader);
    // The first pixel equals the key FF00FF and keeps its colour with alpha 0; the second becomes
    // opaque. The bytes 10 20 30 are read red first.
    EXPECT_EQ(record.argb(), (std::vector<uint32_t>{0x00FF00FFu, 0xFF102030u}));
}

// ---------------------------------------------------------------- malformed files

TEST_F(ModelFiles, EveryTruncationOfASampleModelIsRefused) {
    const std::string bytes = resgen::writeGdt(resgen::house());
    // Cutting inside the last node's tags is a model ended by the end of the
    // stream, which the format allows; every other cut is malformed.
    size_t refused = 0;
    // The step grows with the length: below 64 bytes no length is left out, and at 6400 the next
    // cut is 101 bytes further on. This tests the headers closely without loading the file once
    // for each of its bytes.
    for (size_t length = 0; length < bytes.size(); length += 1 + length / 64) {
        try {
            load(bytes.substr(0, length));
        } catch (const char* text) {
            ++refused;
            const std::string t = text;
            // Where the cut falls decides which of the three texts comes, so any of them will do.
            // Another kind of exception is not caught and fails the test.
            EXPECT_TRUE(t == "Illega GDT file" || t == "Illegal GDM file format" || t == "Illegal Node stream")
                << length << ": " << t;
        }
    }
    EXPECT_GT(refused, 0u);
    // The signature alone is valid and the version after it is missing, so the text is that of a
    // broken file and not that of a wrong signature.
    EXPECT_EQ(loadError(bytes.substr(0, 1)), "Illegal GDM file format");
}

TEST_F(ModelFiles, LyingCountsAreRefusedWithoutAllocating) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Claims a number of triangles but supplies no vertex data, just the closing tag. Two
    // triangles would need 216 bytes.
    auto withMesh = [](uint32_t triangles) {
        ByteWriter out;
        out.u8('T');
        out.u32(triangles);
        return bareModel(4, 0, out.take() + "E");
    };
    auto withTrack = [](char tag) {
        ByteWriter out;
        out.u8(static_cast<uint8_t>(tag));
        out.u32(0);
        out.u32(0);
        // A word after the key's values tells whether another key follows. The third key still
        // promises one, and there the stream ends.
        for (int key = 0; key < 3; ++key) {  // every key says another follows
            out.u32(160u * key);
            for (int i = 0; i < 4; ++i) out.f32(0);
            out.u32(1);
        }
        return bareModel(4, 0, out.take());
    };
    // Supplies one key whatever the count says. 0x80000000 is negative when taken as a signed
    // number, and a count of 2 asks for a key that is not there.
    auto withVisibility = [](uint32_t count) {
        ByteWriter out;
        out.u8('v');
        out.u8('B');
        out.u32(count);
        out.u32(0);
        out.f32(1);
        return bareModel(4, 0, out.take() + "E");
    };
    ByteWriter manyMaterials;
    manyMaterials.u8('p');
    manyMaterials.u32(4);
    // A list of this many slots would take gigabytes, while a single tag byte follows. The count
    // has to be checked against what is left in the stream before the list is made.
    manyMaterials.u32(0xFFFFFFFFu);
    manyMaterials.u8('c');
    ByteWriter hugeTexture;
    hugeTexture.u8('p');
    hugeTexture.u32(4);
    hugeTexture.u32(1);
    hugeTexture.u8('c');
    // The fifteen floats fill a complete material: three colours of four and three single values.
    // Only then is the texture tag reached.
    for (int i = 0; i < 15; ++i) hugeTexture.f32(0);
    hugeTexture.u8('t');
    // 0x10000 * 0x10000 is 2^32, which wraps to 0 in 32 bits. A pixel count kept in 32 bits would
    // look like an empty texture that fits.
    hugeTexture.u32(0x10000);  // side: 2^32 pixels
    // Some cases cut or patch bareModel by offset: 10 is the node marker, and 18 ends inside the
    // name, after "roo". An empty expected text means that the bytes load without being refused.
    // For the large mesh, 0x8000000 * 3 * 36 is about 14.5 thousand million, more than 32 bits
    // hold.
    const Case cases[] = {
        {"bad signature", "X", "Illega GDT file"},
        {"empty file", "", "Illegal GDM file format"},
        {"no node marker", bareModel(4, 0, "E").replace(10, 1, "M"), "Illegal GDM file format"},
        {"four billion materials", manyMaterials.take(), "Illegal GDM file format"},
        {"texture bigger than the file", hugeTexture.take(), "Illegal GDM file format"},
        {"3t x 36 past 32 bits", withMesh(0x8000000u), "Illegal Node stream"},
        {"triangles past the end", withMesh(2), "Illegal Node stream"},
        {"track without an end", withTrack('p'), "Illegal Node stream"},
        {"negative visibility count", withVisibility(0x80000000u), "Illegal Node stream"},
        {"visibility keys past the end", withVisibility(2), "Illegal Node stream"},
        {"unknown tag", bareModel(4, 0, "QE"), "Illegal Node stream"},
        {"more children than slots", bareModel(4, 0, std::string("N\0\0\0\0c\0EE", 10)), "Illegal chilelens count"},
        {"name without its end", bareModel(4, 0, "").substr(0, 18), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(loadError(c.bytes), c.error) << c.what;
}

TEST_F(ModelFiles, DeepTreesAreRefusedNotRecursedIntoTheStack) {
    std::string body;
    // Seven bytes a node: the marker, a child count of 1 and the name n. No node is closed, so
    // each one lies inside the one before and the 5000 records nest 5000 deep. Reading them by
    // unlimited recursion could exhaust the stack.
    for (int i = 0; i < 5000; ++i) body += std::string("N\1\0\0\0n\0", 7);
    EXPECT_EQ(loadError(bareModel(4, 1, body)), "Illegal Node stream");
}

TEST_F(ModelFiles, MissingFileIsARuntimeError) {
    // A file that cannot be opened gives a standard exception, unlike bad content, which gives a
    // const char*. Both the model and the script path are tried.
    EXPECT_THROW(Object3D("absent.gdt"), std::runtime_error);
    EXPECT_THROW(Object3D("absent.gds"), std::runtime_error);
}

// ---------------------------------------------------------------- scripts

TEST(ModelScriptNames, ScriptsAreTellByTheirLastFourCharacters) {
    // Upper and lower case are the same here. A bare ".gds" is no script name because something
    // has to stand before the extension, and in "a.gds.gdt" only the end counts.
    EXPECT_TRUE(Object3D::isScriptName("a.gds"));
    EXPECT_TRUE(Object3D::isScriptName("Resource\\unit.GdS"));
    EXPECT_FALSE(Object3D::isScriptName(".gds"));
    EXPECT_FALSE(Object3D::isScriptName("a.gds.gdt"));
}

TEST_F(ModelFiles, ModelScriptErrors) {
    dir.write("body.gdt", resgen::writeGdt(prototype(resgen::house())));
    // The messages consist of a fixed text, the offending word and the line number. Where the
    // colon is missing, the word reported is the one found in its place. The blank script has no
    // such word, and its line is 2 because the newline has been read by then.
    const std::pair<const char*, const char*> cases[] = {
        {"\n", "Illegal GDS file format: : 2"},  // no PROTO: nothing to draw
        {"PROTO : \"body.gdt\"\nADDMOTION : \"walk\"\n", "ADDMOTION must need PROTOTYPE:ADDMOTION : 2"},
        {"PROTO \"body.gdt\"\n", "Illegal GDS file format:body.gdt : 1"},
        {"PROTO : body\n", "Illegal GDS file format:body : 1"},
        {"PROTOS : \"body.gdt\"\n", "Illegal GDS file format:PROTOS : 1"},
        {"PROTO : \"body.gdt\"\nADDTEXTURE : \"a.bmp\" , red\n", "Bad Texture cromakey:red : 2"},
    };
    for (const auto& [script, error] : cases) {
        dir.write("m.gds", script);
        // Starts empty, so a script that is accepted by mistake shows up as a mismatch.
        std::string got;
        try {
            Object3D model("m.gds");
        } catch (const char* text) {
            got = text;
        }
        EXPECT_EQ(got, error) << script;
    }
}

// ---------------------------------------------------------------- detail levels

class DetailLevels : public ModelFiles {
protected:
    void SetUp() override {
        for (int level = 1; level <= 3; ++level)
            dir.write("obj/" + resgen::treeLevelFile(level), resgen::writeGdt(resgen::tree(level)));
        // The flag marks a line as PACK, so only the first level is collapsed when it is loaded.
        // The names are relative to the folder of the script.
        dir.write("obj/tree.lod", resgen::writeLod({{resgen::treeLevelFile(1), 60, true},
                                                    {resgen::treeLevelFile(2), 200, false},
                                                    {resgen::treeLevelFile(3), 100000, false}}));
    }
    // The mode is shared by the whole process and outlives a test. Setting it back to 2, which
    // loads all levels, keeps one test's choice from changing what the next one loads.
    void TearDown() override { setLODMode(2); }
    // The cast is unchecked, so pass only levels that were loaded from .gdt files.
    static int32_t nodes(IObject3D* level) { return static_cast<Object3D*>(level)->nodeCount(); }
};

TEST_F(DetailLevels, ModesPickTheScriptsLines) {
    const int32_t packed = 1 + 1 + 1;  // tree, trunk, crown with its leaves
    setLODMode(2);
    std::unique_ptr<LODObject3D> all(loadLODScript("obj/tree.lod"));
    ASSERT_EQ(all->levelCount(), 3);
    EXPECT_EQ(nodes(all->level(0)), packed) << "PACK collapses the tree";
    // The second level is not packed, so the two nodes below the crown remain: 5 in place of 3.
    EXPECT_EQ(nodes(all->level(1)), 1 + 1 + 1 + 2);
    EXPECT_EQ(all->threshold(2), 100000.0f);
    // Mode 1 keeps one level, the second line of the three, and mode 0 below keeps the last. The
    // mode has to be set before the script is read, since it decides which lines are loaded.
    setLODMode(1);
    std::unique_ptr<LODObject3D> middle(loadLODScript("obj/tree.lod"));
    ASSERT_EQ(middle->levelCount(), 1);
    EXPECT_EQ(static_cast<Object3D*>(middle->level(0))->fileName(), "obj/" + resgen::treeLevelFile(2));
    setLODMode(0);
    std::unique_ptr<LODObject3D> last(loadLODScript("obj/tree.lod"));
    ASSERT_EQ(last->levelCount(), 1);
    EXPECT_EQ(last->threshold(0), 100000.0f);
}

TEST_F(DetailLevels, CollapsedLevelKeepsTheTrianglesAndTheBox) {
    // The file is loaded twice because collapse() changes the model in place and the untouched
    // tree is needed for comparison.
    Object3D full("obj/tree01_1.gdt");
    Object3D packed("obj/tree01_1.gdt");
    packed.collapse();
    EXPECT_EQ(packed.nodeCount(), 3) << "the root, the trunk and the whole crown";
    size_t triangles = 0;
    // After collapsing, the meshes sit directly below the root, so one level is enough here. The
    // full tree has to be walked to its leaves.
    for (const auto& child : packed.root()->children()) triangles += child->mesh()->triangleCount();
    size_t expected = 0;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const LinkedMesh&)> count = [&](const LinkedMesh& n) {
        if (n.mesh()) expected += n.mesh()->triangleCount();
        for (const auto& c : n.children()) count(*c);
    };
    count(*full.root());
    EXPECT_EQ(triangles, expected);
    for (int corner = 0; corner < BoundingBox::kCornerCount; ++corner)
        expectNear(packed.boundingBox()->corner(corner), full.boundingBox()->corner(corner), "box");
}

TEST_F(DetailLevels, OneLineScriptAndTables) {
    // Without a number the line gets the threshold 0. As the only line it is kept in mode 1 too.
    dir.write("obj/one.lod", "LOAD : \"tree01_3.gdt\"\n");
    setLODMode(1);
    std::unique_ptr<LODObject3D> one(loadLODScript("obj/one.lod"));
    ASSERT_EQ(one->levelCount(), 1);
    EXPECT_EQ(one->threshold(0), 0.0f);

    const std::string paths[4] = {"obj/tree01_1.gdt", "obj/tree01_2.gdt", "obj/tree01_3.gdt", "obj/tree01_3.gdt"};
    // An entry holds a path, a threshold and the pack flag. It points into the strings of paths,
    // which therefore have to stay in place while the tables are used.
    const LODEntry entries[4] = {{paths[0].c_str(), 10, 0}, {paths[1].c_str(), 20, 0}, {paths[2].c_str(), 30, 1},
                                 {paths[3].c_str(), 40, 0}};
    // The tables carry no length; a null pointer ends them.
    const LODEntry* four[] = {&entries[0], &entries[1], &entries[2], &entries[3], nullptr};
    const LODEntry* single[] = {&entries[0], nullptr};
    // Mode 1 takes the second entry however long the table is, so 20 out of 10, 20, 30, 40.
    std::unique_ptr<LODObject3D> second(makeLODObject3D(four));
    ASSERT_EQ(second->levelCount(), 1);
    EXPECT_EQ(second->threshold(0), 20.0f) << "a table keeps its second entry";
    // With one entry there is no second, and the object ends up without levels, whereas the script
    // of a single line above kept its level. Such an object still has to answer a hit test, with
    // false.
    std::unique_ptr<LODObject3D> none(makeLODObject3D(single));
    EXPECT_EQ(none->levelCount(), 0);
    Segment segment{{0, 10, -10}, {0, 10, 10}};
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_FALSE(none->hitTest(&segment, identity, nullptr));
    setLODMode(2);
    std::unique_ptr<LODObject3D> all(makeLODObject3D(four));
    EXPECT_EQ(all->levelCount(), 4);
    // Only the third entry has the pack flag, so its tree is reduced to the root, the trunk and
    // the crown.
    EXPECT_EQ(nodes(all->level(2)), 3) << "packed entry";
}

TEST_F(DetailLevels, ScriptErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"LOAD : \"obj/tree01_3.gdt\" , 60 , 1\n", "LOD loadError:1 : 1"},
        {"LOAD : \"obj/tree01_3.gdt\" , far\n", "LOD loadError:far : 1"},
        {"PACK : \"obj/tree01_3.gdt\"\n", "LOD loadError:PACK : 1"},
        {"LOAD \"obj/tree01_3.gdt\"\n", "LOD loadError:obj/tree01_3.gdt : 1"},
        {"\n\n42\n", "LOD loadError:42 : 3"},
    };
    for (const auto& [script, error] : cases) {
        std::istringstream in(script);
        std::string got;
        try {
            // No object is expected; the delete releases one if a script is accepted after all.
            delete readLODScript(in, "");
        } catch (const char* text) {
            got = text;
        }
        EXPECT_EQ(got, error) << script;
    }
}

TEST(LevelLists, AddLevelRefusesBeyondItsCountAndThresholdsChoose) {
    struct Level : IObject3D {
        void drawPosed(IPoseControle*) override {}
        void drawAtFrame(int32_t) override {}
        const BoundingBox* boundingBox() override { return &box; }
        bool hitTest(Segment*, const D3DXMATRIX&, IPoseControle*) override { return false; }
        BoundingBox box;
    };
    // The constructor fixes the number of levels at two, so the third addLevel returns false and
    // leaves the list as it was, as the look-ups below confirm.
    LODObject3D lod(2);
    Level* near = new Level;
    Level* far = new Level;
    EXPECT_TRUE(lod.addLevel(near, 60));
    EXPECT_TRUE(lod.addLevel(far, 200));
    EXPECT_FALSE(lod.addLevel(new Level, 300));
    EXPECT_EQ(lod.levelFor(0), near);
    EXPECT_EQ(lod.levelFor(59.9f), near);
    EXPECT_EQ(lod.levelFor(60), far) << "the threshold must be greater";
    EXPECT_EQ(lod.levelFor(5000), far) << "past the last threshold: the last level";
    // The box is that of the first level, whatever the distance.
    EXPECT_EQ(lod.boundingBox(), &near->box);
    // With no level added there is no last one to fall back on, so the result is null.
    EXPECT_EQ(LODObject3D(1).levelFor(10), nullptr);
}

// ---------------------------------------------------------------- factory and cache

TEST_F(ModelFiles, FactoryIgnoresTheExtensionsCase) {
    dir.write("a.GdT", resgen::writeGdt(resgen::house()));
    std::unique_ptr<IObject3D> model(createObject3D("a.GdT"));
    // The cast tells that the extension led to a plain model and not to a list of levels, which
    // shares the same interface.
    EXPECT_NE(dynamic_cast<Object3D*>(model.get()), nullptr);
    EXPECT_THROW(createObject3D("a.obj"), std::runtime_error);
}

TEST_F(ModelFiles, CacheLoadsOnceByExactName) {
    // Both files hold the same house, so the test does not depend on whether the file system tells
    // the two names apart; only the cache has to.
    dir.write("m/house.gdt", resgen::writeGdt(resgen::house()));
    dir.write("m/House.gdt", resgen::writeGdt(resgen::house()));
    dir.write("m/tree01_3.gdt", resgen::writeGdt(resgen::tree(3)));
    dir.write("m/t.lod", "LOAD : \"tree01_3.gdt\"\n");
    OndemandSceneCache cache;
    IObject3D* first = cache.get("m/house.gdt");
    ASSERT_NE(first, nullptr);
    // The same pointer comes back, so the model was not loaded a second time. The cache keeps the
    // models, and nothing here deletes them.
    EXPECT_EQ(cache.get("m/house.gdt"), first);
    IObject3D* other = cache.get("m/House.gdt");
    EXPECT_NE(other, first) << "names differing in case are two models";
    EXPECT_EQ(cache.get("m/house.gdt/"), cache.get("m/house.gdt/")) << "trailing separators stripped for the load";
    // The cache serves scripts of levels as well as models, and the extension decides which kind
    // is built.
    EXPECT_NE(dynamic_cast<LODObject3D*>(cache.get("m/t.lod")), nullptr);
    EXPECT_THROW(cache.get("m/absent.gdt"), std::runtime_error);
    // The file appears only after the failed attempt. Had the cache stored that failure under the
    // name, the next request would not find the model.
    dir.write("m/absent.gdt", resgen::writeGdt(resgen::house()));
    EXPECT_NE(cache.get("m/absent.gdt"), nullptr) << "a failed load stored nothing";
    // Pointers handed out earlier are not used beyond this point; the name is simply asked for
    // again.
    cache.clear();
    EXPECT_NE(cache.get("m/house.gdt"), nullptr);
}

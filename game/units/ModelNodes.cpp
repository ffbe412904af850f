/*
 * Finds named nodes in loaded models and reads their world matrices, passing null along: a null
 * root gives a null node and a null node the identity matrix, so the calls can be chained without
 * checks between them.
 */
#include "game/units/ModelNodes.h"

#include "commonlib/models/Object3D.h"

using QZCommonLib::LinkedMesh;

LinkedMesh* modelRoot(QZCommonLib::IObject3D* model) {
    auto* loaded = dynamic_cast<QZCommonLib::Object3D*>(model);
    return loaded ? loaded->root() : nullptr;
}

LinkedMesh* findModelNode(LinkedMesh* root, const std::string& name) {
    return root ? root->findNode(name) : nullptr;
}

D3DXMATRIX* posedNodeMatrix(D3DXMATRIX* out, const LinkedMesh* node, QZCommonLib::IPoseControle* pose) {
    if (node == nullptr) return D3DXMatrixIdentity(out);
    return node->getPosedWorldMatrix(out, pose);
}

D3DXMATRIX* restNodeMatrix(D3DXMATRIX* out, const LinkedMesh* node) {
    if (node == nullptr) return D3DXMatrixIdentity(out);
    return node->getWorldMatrix(out, 0);
}

// A name that is not found adds nothing, so the list may be shorter than the names asked for and
// its indexes need not match theirs.
void appendFoundNode(std::vector<LinkedMesh*>* nodes, LinkedMesh* root, const std::string& name) {
    if (LinkedMesh* node = findModelNode(root, name)) nodes->push_back(node);
}

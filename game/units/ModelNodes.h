// Named nodes of the models a unit is made of: the node tree of a loaded
// model and the matrices of its nodes, null-safe for models and nodes that
// are absent.
#pragma once

#include "commonlib/models/IObject3D.h"
#include "commonlib/models/IPoseControle.h"
#include "commonlib/models/LinkedMesh.h"

#include <d3dx9math.h>

#include <string>
#include <vector>

// The root of a loaded model's node tree; null for no model and for a model
// without a tree of its own (a set of detail levels).
QZCommonLib::LinkedMesh* modelRoot(QZCommonLib::IObject3D* model);
// The node of that name (letter case ignored, depth first); null when the
// tree or the node is absent.
QZCommonLib::LinkedMesh* findModelNode(QZCommonLib::LinkedMesh* root, const std::string& name);

// The node posed by pose up through its parents, or the identity without node.
D3DXMATRIX* posedNodeMatrix(D3DXMATRIX* out, const QZCommonLib::LinkedMesh* node, QZCommonLib::IPoseControle* pose);
// The node at key frame 0 (its rest), or the identity without node.
D3DXMATRIX* restNodeMatrix(D3DXMATRIX* out, const QZCommonLib::LinkedMesh* node);

// Appends the node of that name below root when it exists.
void appendFoundNode(std::vector<QZCommonLib::LinkedMesh*>* nodes, QZCommonLib::LinkedMesh* root,
                     const std::string& name);

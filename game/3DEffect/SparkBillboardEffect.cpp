/*
 * Simulates a burst of sparks and turns each into one quad for a single draw call. Construction
 * draws the random values and sizes the vertex and index buffers once, so the number of sparks
 * must stay fixed afterwards. On the logic thread update moves, shrinks and lands the sparks; on
 * the main thread onSnapshot writes their vertices and drawTranslucent submits them. Streaks have
 * the anchor added to their vertices, while camera-facing squares are moved by the world matrix,
 * and snapshot and draw must agree on this.
 */
#include "game/3DEffect/SparkBillboardEffect.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/BillboardPass.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>

namespace {

// How far above the terrain a falling spark comes to rest.
constexpr float kRestHeight = 0.2f;

float drawn(float min, float range) { return min + randomUnit() * range; }

}  // namespace

void sparkDefaults(SparkParam& param) {
    param.baseDirection = {0, 0, 0};
    param.sparkCount = 1;
    param.widthMin = 1;
    param.widthRange = 1;
    // A burst of streaks needs lengths of its own: a length left negative is clamped to 0 in
    // update as soon as shrinkStart is reached, which by default is at once.
    param.lengthMin = -1;
    param.lengthRange = -1;
    param.speedMin = 0;
    param.speedRange = 0;
    param.shrinkMin = 0;
    param.shrinkRange = 0;
    param.shrinkStart = 0;
    param.spread = 0;
    param.gravity = false;
    param.additive = true;
    param.scatter = 1;
    param.streaks = true;
    param.relative = true;
    param.gravityScale = 1;
    param.travelTime = 10000;
}

// With a null owner the fixed point stays at its initial zero, so relative sparks are placed about
// the world origin.
SparkBillboardEffect::SparkBillboardEffect(const SparkParam& param, const D3DXVECTOR3& origin, ICommandUnit* owner)
    : param_(param), owner_(owner) {
    createSparks(origin);
}

// The owner stays null, which is what makes anchor() return the fixed point.
SparkBillboardEffect::SparkBillboardEffect(const SparkParam& param, const D3DXVECTOR3& origin,
                                           const D3DXVECTOR3& fixedPoint)
    : param_(param), fixedPoint_(fixedPoint) {
    createSparks(origin);
}

SparkBillboardEffect::~SparkBillboardEffect() = default;

void SparkBillboardEffect::createSparks(const D3DXVECTOR3& origin) {
    // A negative count gives an empty burst and a large one is cut to the quad limit. Later code
    // goes by the size of sparks_, as param_.sparkCount keeps the requested number.
    const int32_t count = std::clamp(param_.sparkCount, 0, kMaxBillboardQuads);
    sparks_.resize(static_cast<size_t>(count));
    for (Spark& spark : sparks_) {
        spark.startPosition = origin;
        for (float* axis : {&spark.startPosition.x, &spark.startPosition.y, &spark.startPosition.z}) {
            const float sign = randomSign();
            *axis += param_.spread * (sign * randomUnit());
        }
        spark.position = spark.startPosition;
        spark.length = drawn(param_.lengthMin, param_.lengthRange);
        spark.width = drawn(param_.widthMin, param_.widthRange);
        spark.shrinkRate = drawn(param_.shrinkMin, param_.shrinkRange);
        spark.speed = drawn(param_.speedMin, param_.speedRange);
        spark.shrinkStart = param_.shrinkStart;
        // The blend is not normalised, and its length scales both the flight speed and the drawn
        // streak. With scatter 0.65 a unit base direction contributes 0.35 and the random vector
        // 0.65.
        spark.direction = param_.baseDirection * (1 - param_.scatter) + randomCubeVector() * param_.scatter;
        // Kept apart because gravity rebuilds the current direction from it on each update.
        spark.initialDirection = spark.direction;
        spark.flying = true;
        spark.travel = 0;
    }
    vertices_.assign(sparks_.size() * 4, BillboardVertex{});
    indices_ = quadListIndices(count);
}

void SparkBillboardEffect::setAnimation(std::unique_ptr<UvAnimation> animation) { animation_ = std::move(animation); }

// ---------------------------------------------------------------- logic thread

void SparkBillboardEffect::update(QZCommonLib::AutonomousObjectList&, float dt) {
    clock_ += dt;
    // Taken from the burst's whole age rather than from dt, so one value serves every spark.
    const float fall = fallDistance(clock_) * param_.gravityScale;
    for (Spark& spark : sparks_) {
        if (spark.flying) {
            // The travel clock slows as it nears travelTime: with travelTime 1 and dt 0.1 it reads
            // 0.1, 0.19, 0.271. With the default of 10000 it practically equals real time.
            // travelTime must be above 0 because it is a divisor.
            if (spark.travel <= param_.travelTime)
                spark.travel += dt * (param_.travelTime - spark.travel) / param_.travelTime;
            spark.position = spark.startPosition + spark.direction * (spark.speed * spark.travel);
        }
        // Landed sparks go on changing size too, but their travel is frozen, so one that lands
        // before shrinkStart keeps its size. The clamp stops a negative rate from turning the quad
        // inside out.
        if (spark.travel >= spark.shrinkStart) {
            spark.width = std::max(0.f, spark.width + dt * spark.shrinkRate);
            spark.length = std::max(0.f, spark.length + dt * spark.shrinkRate);
        }
        if (param_.gravity && spark.flying) {
            // Restarts from the initial direction because fall is already the total so far;
            // subtracting it from the current direction would count it repeatedly. The new
            // direction moves the spark from the next update on, and it also tilts the streak.
            spark.direction = spark.initialDirection;
            spark.direction.y -= fall;
            if (heightMap_ != nullptr) {
                const float rest = heightMap_->getHeight(spark.position) + kRestHeight;
                // With terrain at 3 the rest height is 3.2, so a spark at 3.1 is lifted to 3.2 and
                // stops. It keeps its last direction, so a landed streak stays slanted.
                if (rest >= spark.position.y) {
                    spark.position.y = rest;
                    spark.flying = false;
                }
            }
        }
    }
    if (animation_ != nullptr) animation_->advance(dt);
    // Without an animation the length counts as 0, so the burst ends on its first update.
    if (clock_ >= (animation_ != nullptr ? animation_->totalLength() : 0.f)) finished_ = true;
}

// ---------------------------------------------------------------- main thread

D3DXVECTOR3 SparkBillboardEffect::anchor() const { return owner_ != nullptr ? owner_->drawnPosition : fixedPoint_; }

void SparkBillboardEffect::onSnapshot() {
    // These values stand when there is no animation: the whole texture and, since a negative alpha
    // means none was given, full opacity.
    float u = 0, v = 0, s = 1, alpha = -1;
    if (animation_ != nullptr) currentFrame_ = animation_->currentSquareCellUv(&u, &v, &s, &alpha);
    const D3DCOLOR colour = billboardColour(1, 1, 1, alpha >= 0 ? alpha : 1);
    // Saved so that the later draw moves the squares by the same anchor that this snapshot used.
    drawnAnchor_ = anchor();
    // One rotation serves every square; it turns the upward normal of a horizontal square towards
    // the viewer.
    const D3DXMATRIX facing = facingRotation(D3DXVECTOR3(0, 1, 0), towardsViewer());
    for (size_t i = 0; i < sparks_.size(); ++i) {
        const Spark& spark = sparks_[i];
        BillboardVertex* q = &vertices_[i * 4];
        if (!param_.streaks) {
            // The square is turned about its own centre, then moved to the spark.
            setHorizontalSquare(q, D3DXVECTOR3(0, 0, 0), spark.width);
            for (int c = 0; c < 4; ++c) {
                D3DXVECTOR3 corner(q[c].x, q[c].y, q[c].z);
                D3DXVec3TransformCoord(&corner, &corner, &facing);
                setVertexPosition(q[c], corner + spark.position);
            }
        } else {
            // The anchor has to be added here, before the side is computed, because the side
            // depends on where the streak lies as seen from the eye.
            const D3DXVECTOR3 m = param_.relative ? spark.position + drawnAnchor_ : spark.position;
            // The position is the middle of the streak. Its drawn length is spark.length times the
            // length of the direction, so a growing fall also stretches it.
            const D3DXVECTOR3 half = spark.direction * (spark.length / 2);
            D3DXVECTOR3 side;
            // The side is perpendicular to both the flight and the line of sight, which turns the
            // streak's broad face to the viewer.
            QZCommonLib::vec3Cross(&side, spark.direction, directionFromEye(m));
            setAxisQuad(q, m - half, m + half, side, spark.width / 2);
        }
        setQuadUv(q, u, v, s, s);
        setQuadColour(q, colour);
    }
}

void SparkBillboardEffect::drawTranslucent() {
    if (sparks_.empty()) return;
    BillboardPass pass(*this, 0, param_.additive,
                       animation_ != nullptr ? animation_->textureOf(currentFrame_) : nullptr);
    // Only relative squares still lack the anchor. Moving streaks here as well would add it twice.
    if (!param_.streaks && param_.relative) {
        D3DXMATRIX move;
        D3DXMatrixTranslation(&move, drawnAnchor_.x, drawnAnchor_.y, drawnAnchor_.z);
        pass.setWorld(move);
    } else {
        pass.setViewProjection();
    }
    // Four vertices and two triangles per spark: a burst of 30 passes 120 vertices and 60
    // triangles.
    pass.draw(vertices_.data(), static_cast<UINT>(vertices_.size()), indices_.data(),
              static_cast<UINT>(sparks_.size() * 2), 1);
}

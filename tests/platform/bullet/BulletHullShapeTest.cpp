// The pile's narrowphase against Bullet's own: the four-wide support search of
// BulletHullShape must find the very point Bullet's hull finds, and the GJK-EPA pair test the
// contact Bullet's convex pair algorithm finds, in every pose a pile holds two objects in.
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Random.h"
#include "platform/bullet/BulletHullPairAlgorithm.h"
#include "platform/bullet/BulletHullShape.h"

using namespace pl;

namespace {

std::vector<btVector3> Cloud(int n, uint64_t seed) {
    Random rng(seed);
    std::vector<btVector3> points;
    for (int i = 0; i < n; ++i) {
        const Vec3 p = rng.InsideUnitSphere();
        points.emplace_back(p.x, p.y * 0.7f, p.z * 0.5f);
    }
    return points;
}

template <class Hull>
void Fill(Hull& hull, const std::vector<btVector3>& points) {
    for (const btVector3& p : points) hull.addPoint(p, false);
}

}  // namespace

// Every point count from a single group of four to several with a padded last one, a scaled
// hull, and a point given twice (the first of equal points wins, as in Bullet).
TEST(BulletHullShape, FindsTheSupportPointBulletsHullFinds) {
    for (int n : {4, 5, 7, 8, 9, 13, 24, 31}) {
        std::vector<btVector3> points = Cloud(n, 40 + uint64_t(n));
        points.push_back(points[1]);
        BulletHullShape ours;
        btConvexHullShape bullets;
        Fill(ours, points);
        Fill(bullets, points);
        ours.Pack();
        bullets.recalcLocalAabb();
        const btVector3 scale(1.3f, 0.6f, 0.9f);
        ours.setLocalScaling(scale);
        bullets.setLocalScaling(scale);
        Random rng(7);
        for (int k = 0; k < 200; ++k) {
            const Vec3 d = rng.InsideUnitSphere();
            const btVector3 dir(d.x, d.y, d.z);
            EXPECT_EQ(ours.localGetSupportingVertexWithoutMargin(dir), bullets.localGetSupportingVertexWithoutMargin(dir))
                << n << " points, direction " << k;
        }
        // An axis the duplicated point is farthest along, ties included, keeps the first.
        const btVector3 along = points[1] / points[1].length();
        EXPECT_EQ(ours.localGetSupportingVertexWithoutMargin(along), bullets.localGetSupportingVertexWithoutMargin(along));
    }
}

namespace {

// Two hulls in a bare collision world, either with Bullet's own hull and pair algorithm or
// with ours; the deepest contact they find.
struct Contact {
    bool found = false;
    btVector3 normal{0, 0, 0};
    btScalar distance = 0;
};

class PairWorld {
public:
    explicit PairWorld(bool ours) : config_(Info()), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
        if (ours) dispatcher_.registerCollisionCreateFunc(CUSTOM_CONVEX_SHAPE_TYPE, CUSTOM_CONVEX_SHAPE_TYPE, &func_);
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<btConvexHullShape> hull;
            if (ours) {
                auto packed = std::make_unique<BulletHullShape>();
                Fill(*packed, Box());
                packed->Pack();
                hull = std::move(packed);
            } else {
                hull = std::make_unique<btConvexHullShape>();
                Fill(*hull, Box());
                hull->recalcLocalAabb();
            }
            hull->setMargin(0.04f);
            objects_[i].setCollisionShape(hull.get());
            shapes_[i] = std::move(hull);
        }
    }
    ~PairWorld() {
        for (auto& o : objects_) {
            if (o.getBroadphaseHandle()) world_.removeCollisionObject(&o);
        }
    }

    Contact Collide(const btTransform& a, const btTransform& b) {
        objects_[0].setWorldTransform(a);
        objects_[1].setWorldTransform(b);
        for (auto& o : objects_) world_.addCollisionObject(&o);
        world_.performDiscreteCollisionDetection();
        Contact c;
        for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
            const bool swapped = manifold->getBody0() != &objects_[0];
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& pt = manifold->getContactPoint(p);
                if (c.found && pt.getDistance() >= c.distance) continue;
                c.found = true;
                c.distance = pt.getDistance();
                c.normal = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;  // from object 1 to object 0
            }
        }
        for (auto& o : objects_) world_.removeCollisionObject(&o);
        return c;
    }

private:
    static btDefaultCollisionConstructionInfo Info() {
        btDefaultCollisionConstructionInfo info;
        info.m_customCollisionAlgorithmMaxElementSize = int(sizeof(BulletHullPairAlgorithm));
        return info;
    }
    static std::vector<btVector3> Box() {
        std::vector<btVector3> corners;
        for (int i = 0; i < 8; ++i) corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.3f : -0.3f, i & 4 ? 0.4f : -0.4f);
        return corners;
    }

    BulletHullPairAlgorithm::CreateFunc func_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::unique_ptr<btConvexHullShape> shapes_[2];
    btCollisionObject objects_[2];
};

struct PairCase {
    const char* name;
    btVector3 offset;      // of object 1 from object 0, in object 0's frame
    btQuaternion turn0;    // object 0's rotation
    btQuaternion turn1;
    bool touching;
};

class HullPair : public ::testing::TestWithParam<PairCase> {};

}  // namespace

// Apart, within the margins, with the cores overlapping (EPA), each also with the first body
// turned (the solver's frame is the first body's) and the pair in the other order.
TEST_P(HullPair, FindsTheContactBulletFinds) {
    const PairCase& c = GetParam();
    PairWorld bullets(false), ours(true);
    for (bool reversed : {false, true}) {
        btTransform a(c.turn0, btVector3(0.2f, -0.1f, 0.3f));
        btTransform b(c.turn1, a.getOrigin() + quatRotate(c.turn0, c.offset));
        if (reversed) std::swap(a, b);
        const Contact want = bullets.Collide(a, b);
        const Contact got = ours.Collide(a, b);
        ASSERT_EQ(want.found, c.touching) << "the reference case is not what it says";
        ASSERT_EQ(got.found, want.found) << (reversed ? "reversed" : "");
        if (!want.found) continue;
        EXPECT_NEAR(got.distance, want.distance, 2e-3f) << (reversed ? "reversed" : "");
        EXPECT_GT(got.normal.dot(want.normal), 0.995f)
            << (reversed ? "reversed: " : "") << "normal (" << got.normal.x() << ", " << got.normal.y() << ", "
            << got.normal.z() << "), Bullet's (" << want.normal.x() << ", " << want.normal.y() << ", "
            << want.normal.z() << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, HullPair,
    ::testing::Values(
        PairCase{"Apart", {0, 0.75f, 0}, btQuaternion::getIdentity(), btQuaternion::getIdentity(), false},
        PairCase{"WithinTheMargins", {0, 0.62f, 0}, btQuaternion::getIdentity(), btQuaternion::getIdentity(), true},
        PairCase{"WithinTheMarginsBothTurned", {0, 0.62f, 0}, btQuaternion(btVector3(0, 0, 1), 0.3f),
                 btQuaternion(btVector3(0, 0, 1), 0.3f), true},
        PairCase{"FirstTurned", {0.1f, 0.68f, 0}, btQuaternion(btVector3(0, 0, 1), 0.3f),
                 btQuaternion::getIdentity(), true},
        PairCase{"CoresOverlap", {0, 0.5f, 0.05f}, btQuaternion::getIdentity(), btQuaternion(btVector3(1, 0, 0), 0.2f),
                 true},
        PairCase{"CoresOverlapBothTurned", {0.3f, 0.45f, 0}, btQuaternion(btVector3(0, 1, 1).normalized(), 0.7f),
                 btQuaternion(btVector3(1, 0, 0), 0.4f), true}),
    [](const auto& info) { return std::string(info.param.name); });

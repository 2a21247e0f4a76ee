/*
 * Builds one walk mesh for the world from the colliders under NavMeshModifier objects, finds paths
 * on it and moves agents along them. Recast turns collider boxes into polygons, which are packed
 * as a single Detour tile; packed tiles are kept, so equal inputs skip the Recast work. One
 * NavState holds the mesh, the enabled agents and the carving obstacles. Its version rises with
 * each build or clear, which makes agents bind and plan again. In a frame, stepAgents first
 * rebuilds the mesh if obstacles changed, then steps the agents.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

// Set on walkable polygons at build time and required by the query filter, so queries see no
// others.
constexpr unsigned short kWalkFlag = 1;
// Sizes of the fixed arrays in CalculatePath; a path through more polygons or corners is cut off
// at these counts.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;

// The mesh and its query are made and freed together, so a non-null query means a mesh is in
// place. The agent and carver pointers are not owned: components add themselves in OnEnable and
// take themselves out in OnDisable.
struct NavState {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    NavMeshBuildSettings settings;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> carvers;
    // Set when a carver comes or goes while a mesh exists; moved carvers are found by comparing
    // poses instead.
    bool carvingDirty = false;
    float buildMs = 0.0f;
    int polys = 0;
    // Rises even when a build fails, since the old mesh is gone by then.
    int version = 0;

    NavState() { filter.setIncludeFlags(kWalkFlag); }
    void free() {
        // The query points into the mesh, so it goes first.
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        polys = 0;
    }
};

NavState& nav() {
    static NavState s;
    return s;
}

// Recast and Detour want their own allocations released with their own calls.
struct RecastParts {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // buildNow has many early returns; this releases the Recast objects on each of them.
    ~RecastParts() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;  // per triangle: walkable or not, before the slope test
    // Starts inside out, so the first corner added replaces both ends.
    glm::vec3 min{1e30f}, max{-1e30f};

    void addBox(const glm::vec3 corners[8], bool walkable) {
        // Index of this box's first vertex; the face table counts corners from it.
        int base = static_cast<int>(verts.size() / 3);
        for (int i = 0; i < 8; ++i) {
            verts.insert(verts.end(), {corners[i].x, corners[i].y, corners[i].z});
            min = glm::min(min, corners[i]);
            max = glm::max(max, corners[i]);
        }
        // Corner i has x from bit 0, y from bit 1, z from bit 2; each face wound so that Recast sees its normal outwards.
        static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (auto& f : faces) {
            // Each quad becomes two triangles taken against the table's order: the top face {2, 3,
            // 7, 6} gives (2, 7, 3) and (2, 6, 7), whose normals point up. A flipped winding would
            // make floors fail the slope test.
            tris.insert(tris.end(), {base + f[0], base + f[2], base + f[1], base + f[0], base + f[3], base + f[2]});
            // One entry per triangle, so two per face; areas must stay in step with tris.
            areas.push_back(walkable ? 1 : 0);
            areas.push_back(walkable ? 1 : 0);
        }
    }
};

// Gives the eight world-space corners of a box around the collider, turned and scaled with its
// transform. Spheres and capsules are taken as their enclosing boxes, and a collider of another
// kind as a unit cube about its center.
void colliderBox(Collider* c, glm::vec3 out[8]) {
    Transform& t = c->gameObject->transform;
    glm::vec3 half{0.5f};
    if (auto* b = dynamic_cast<BoxCollider*>(c)) {
        half = glm::abs(b->size) * 0.5f;
    } else if (auto* s = dynamic_cast<SphereCollider*>(c)) {
        half = glm::vec3(std::abs(s->radius));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        int axis = std::clamp(cap->direction, 0, 2);
        half = glm::vec3(std::abs(cap->radius));
        // The height includes the round ends and cannot be less than the diameter: radius 0.5 and
        // height 2 give a half length of 1, while height 0.4 gives 0.5.
        half[axis] = std::max(std::abs(cap->height) * 0.5f, std::abs(cap->radius));
    }
    // The bits of i choose the sides as addBox expects; its face table depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 local = c->center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                (i & 4) ? half.z : -half.z);
        out[i] = t.TransformPoint(local);
    }
}

bool insideWorld(const glm::vec3& p) {
    // isfinite is needed because NaN compares false with the limit and would pass. A point exactly
    // on the limit is inside.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(p[i]) || std::fabs(p[i]) > NavMesh::kWorldExtent) return false;
    return true;
}

std::string text(const glm::vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}

void collect(Geometry& g) {
    for (const auto& o : World::Get().objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        auto* mod = o->GetComponent<NavMeshModifier>();
        // Geometry is opt-in: a collider counts only when it is on or below an object with a
        // modifier.
        if (!mod) continue;
        for (auto* c : o->GetComponentsInChildren<Collider>()) {
            if (!c->enabled()) continue;
            // A child with a modifier of its own speaks for itself.
            auto* owner = c->gameObject->GetComponentInParent<NavMeshModifier>();
            // Without this, a collider below two nested modifiers would be added twice, perhaps
            // once walkable and once not.
            if (owner != mod) continue;
            glm::vec3 corners[8];
            colliderBox(c, corners);
            // The grid spans all geometry: one box far out would make it unbounded.
            bool inside = true;
            for (const auto& p : corners) inside = inside && insideWorld(p);
            if (!inside) {
                Log::Error("NavMesh: '" + c->gameObject->name + "' reaches " + text(corners[0]) + ", outside the world (" +
                           "±" + std::to_string(static_cast<int>(NavMesh::kWorldExtent)) +
                           " units on each axis); it is left out of the walk mesh");
                continue;
            }
            // Boxes that are not walkable go in too, because they still have to block the space
            // they fill.
            g.addBox(corners, mod->walkable);
        }
    }
}

// Settings from a scene's surface, made safe for the grid: finite, positive
// where Recast divides by them, and small enough for its span heights.
NavMeshBuildSettings bounded(const NavMeshBuildSettings& st) {
    // Below lo (a size of zero or less among them) takes the default.
    auto in = [](float v, float lo, float hi, float fallback) {
        // With cellSize bounds of 0.01 and 100, a value of 0 or NaN gives the default and 500
        // gives 100.
        return std::isfinite(v) && v >= lo ? std::min(v, hi) : fallback;
    };
    NavMeshBuildSettings d;
    NavMeshBuildSettings b;
    b.agentRadius = in(st.agentRadius, 0.0f, 100.0f, d.agentRadius);
    b.agentHeight = in(st.agentHeight, 0.01f, 100.0f, d.agentHeight);
    b.agentClimb = in(st.agentClimb, 0.0f, 100.0f, d.agentClimb);
    b.agentSlope = in(st.agentSlope, 0.0f, 90.0f, d.agentSlope);
    b.cellSize = in(st.cellSize, 0.01f, 100.0f, d.cellSize);
    b.cellHeight = in(st.cellHeight, 0.01f, 100.0f, d.cellHeight);
    return b;
}

// Where the obstacle stood and how big it was when the mesh was carved.
std::vector<float> poseOf(const NavMeshObstacle* o) {
    // The sixteen matrix values followed by the shape. Poses are compared exactly, so the smallest
    // move or resize counts as a change.
    glm::mat4 m = o->gameObject->transform.localToWorldMatrix();
    std::vector<float> key(&m[0][0], &m[0][0] + 16);
    key.insert(key.end(), {o->center.x, o->center.y, o->center.z, o->size.x, o->size.y, o->size.z, o->radius,
                           o->height, o->shape == "Capsule" ? 1.0f : 0.0f});
    return key;
}

// Walk meshes built in this run, by everything their build reads (the
// settings, the walkable geometry, where each carver stands): the same inputs
// give the same mesh, so a scene loaded again (the house, every night) takes
// a copy of its packed mesh rather than building it anew.
struct BuiltMesh {
    std::string key;
    std::vector<unsigned char> data;
    int polys = 0;
};
// Ordered from oldest to newest. A hit does not move an entry, so the one dropped at the limit is
// the oldest built, not the least used.
std::vector<BuiltMesh>& builtMeshes() {
    static std::vector<BuiltMesh> meshes;
    return meshes;
}
constexpr size_t kBuiltMeshesKept = 16;

template <class T>
void appendBytes(std::string& key, const std::vector<T>& v) {
    // The length goes in front so that neighbouring lists cannot run together: {1}, {2, 3} and {1,
    // 2}, {3} would otherwise give the same bytes.
    const size_t n = v.size();
    key.append(reinterpret_cast<const char*>(&n), sizeof n);
    key.append(reinterpret_cast<const char*>(v.data()), n * sizeof(T));
}

std::string buildKey(const NavMeshBuildSettings& st, const Geometry& g, const std::vector<NavMeshObstacle*>& carvers) {
    std::string key;
    appendBytes(key, std::vector<float>{st.agentRadius, st.agentHeight, st.agentClimb, st.agentSlope, st.cellSize,
                                        st.cellHeight});
    appendBytes(key, g.verts);
    appendBytes(key, g.tris);
    appendBytes(key, g.areas);
    // The order of the carvers is part of the key, so the same obstacles enabled in another order
    // cost a new build but give no wrong match.
    for (auto* o : carvers) appendBytes(key, poseOf(o));
    return key;
}

// Makes a packed mesh the world's walk mesh; data is the mesh's from then on.
bool install(unsigned char* data, int dataSize, int polys, std::chrono::steady_clock::time_point started) {
    auto& s = nav();
    s.mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh releases data when it is freed. A failed init has not taken
    // it over, so it is released here; after a success, s.free() covers both.
    if (dtStatusFailed(s.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        s.free();
        return false;
    }
    s.query = dtAllocNavMeshQuery();
    // 4096 is the most nodes one search may use; a search that runs out gives a partial path.
    if (dtStatusFailed(s.query->init(s.mesh, 4096))) {
        s.free();
        return false;
    }
    s.polys = polys;
    s.buildMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
    return true;
}

// Replaces the walk mesh with one made from the world as it stands. The old mesh is freed first
// and the version raised, so false leaves no mesh at all rather than the previous one.
bool buildNow(const NavMeshBuildSettings& given) {
    auto& s = nav();
    auto started = std::chrono::steady_clock::now();
    s.free();
    const NavMeshBuildSettings st = bounded(given);
    // Kept in bounded form for UpdateCarving, which rebuilds with the same settings.
    s.settings = st;
    ++s.version;

    Geometry g;
    collect(g);
    if (g.tris.empty()) return false;

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.agentSlope;
    // Recast counts in cells. Height and radius round up and climb rounds down, so rounding never
    // lets an agent through where it would not fit: with cells 0.25 high, a height of 1.8 gives
    // ceil(7.2) = 8 and a climb of 0.6 gives floor(2.4) = 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    // Twelve world units expressed in cells, for example 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are in cells, so a change of cellSize also changes how large a patch of floor
    // must be to survive.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is Detour's own limit; dtCreateNavMeshData refuses polygons with more vertices.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    glm::vec3 pad(cfg.cs * 2.0f);
    glm::vec3 bmin = g.min - pad, bmax = g.max + pad;
    // Leaves headroom in the grid above the highest surface.
    bmax.y += st.agentHeight;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    // Worked out in double and checked before rcCalcGridSize, whose int sizes could overflow. A
    // floor of 100 by 50 units at 0.25 needs 400 * 200 = 80000 cells, padding aside.
    const double cells = std::ceil((static_cast<double>(bmax.x) - bmin.x) / cfg.cs) *
                         std::ceil((static_cast<double>(bmax.z) - bmin.z) / cfg.cs);
    if (cells > static_cast<double>(NavMesh::kMaxGridCells)) {
        Log::Error("NavMesh: the walk mesh would need " + std::to_string(static_cast<long long>(cells)) +
                   " cells, more than " + std::to_string(NavMesh::kMaxGridCells) +
                   " (a larger cellSize on the scene's NavMeshSurface needs fewer); none is built");
        return false;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    std::string key = buildKey(st, g, s.carvers);
    for (const BuiltMesh& built : builtMeshes()) {
        if (built.key != key) continue;
        // A reused mesh must record the poses as well, or UpdateCarving would see every carver as
        // moved in the next frame and build again.
        for (auto* o : s.carvers) o->builtPose_ = poseOf(o);
        // The installed mesh frees its data, so it gets a copy and the kept one stays whole. The
        // copy comes from dtAlloc because Detour releases it with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(built.data.size()), DT_ALLOC_PERM));
        if (!data) return false;
        std::copy(built.data.begin(), built.data.end(), data);
        return install(data, static_cast<int>(built.data.size()), built.polys, started);
    }

    RecastParts p;
    int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);
    if (!rcCreateHeightfield(&ctx, *p.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
    // rcMarkWalkableTriangles only marks triangles within the slope limit and leaves the rest as
    // they are, so they have to start as null.
    std::vector<unsigned char> areas(nt, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, areas.data());
    // Runs after the slope test, which knows nothing of modifiers and would mark the flat top of a
    // blocked box as walkable.
    for (int i = 0; i < nt; ++i)
        if (!g.areas[i]) areas[i] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *p.hf, cfg.walkableClimb))
        return false;
    // Has to be the first filter: it makes low steps walkable again, and the next two then remove
    // ledges and places without headroom, those steps included.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.hf);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.hf, *p.chf)) return false;

    // Carving before erosion, so that the agent radius widens the holes too.
    for (auto* o : s.carvers) {
        glm::vec3 corners[4];
        float ymin, ymax;
        o->Footprint(corners, ymin, ymax);
        // Only the heights are tested here, hence the zeros; the loop below tests the corners.
        bool inside = insideWorld({0.0f, ymin, 0.0f}) && insideWorld({0.0f, ymax, 0.0f});
        for (const auto& c : corners) inside = inside && insideWorld(c);
        if (!inside) {  // nothing out there to carve
            o->builtPose_ = poseOf(o);
            continue;
        }
        float verts[12];
        for (int i = 0; i < 4; ++i) rcVcopy(&verts[i * 3], &corners[i].x);
        rcMarkConvexPolyArea(&ctx, verts, 4, ymin, ymax, RC_NULL_AREA, *p.chf);
        o->builtPose_ = poseOf(o);
    }
    // Shrinks the walkable area by the agent's radius, so path queries can treat the agent as a
    // point and still keep it clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return false;
    if (!rcBuildDistanceField(&ctx, *p.chf)) return false;
    if (!rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    if (!rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.cset)) return false;
    if (!rcBuildPolyMesh(&ctx, *p.cset, cfg.maxVertsPerPoly, *p.pmesh)) return false;
    if (!rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.dmesh))
        return false;
    if (p.pmesh->npolys == 0) {
        Log::Warning("NavMesh: the walkable geometry leaves no room to walk");
        return false;
    }
    // The query filter goes by flags, not areas; a polygon left at 0 is in the mesh but is never
    // found.
    for (int i = 0; i < p.pmesh->npolys; ++i) p.pmesh->flags[i] = p.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = p.pmesh->verts;
    params.vertCount = p.pmesh->nverts;
    params.polys = p.pmesh->polys;
    params.polyAreas = p.pmesh->areas;
    params.polyFlags = p.pmesh->flags;
    params.polyCount = p.pmesh->npolys;
    params.nvp = p.pmesh->nvp;
    params.detailMeshes = p.dmesh->meshes;
    params.detailVerts = p.dmesh->verts;
    params.detailVertsCount = p.dmesh->nverts;
    params.detailTris = p.dmesh->tris;
    params.detailTriCount = p.dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = st.agentHeight;
    params.walkableRadius = st.agentRadius;
    params.walkableClimb = st.agentClimb;
    rcVcopy(params.bmin, p.pmesh->bmin);
    rcVcopy(params.bmax, p.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("NavMesh: the walk mesh could not be packed (too many vertices for one tile?)");
        return false;
    }
    auto& built = builtMeshes();
    if (built.size() >= kBuiltMeshesKept) built.erase(built.begin());
    // Copied before install, which hands data over to the mesh and frees it on failure.
    built.push_back(BuiltMesh{std::move(key), std::vector<unsigned char>(data, data + dataSize), p.pmesh->npolys});
    return install(data, dataSize, p.pmesh->npolys, started);
}

// Finds the closest walkable point to pos, searching a box that reaches half to each side. Detour
// reports success with a zero ref when the box holds no polygon, so both are tested; without a
// mesh the answer is false.
bool nearest(const glm::vec3& pos, const glm::vec3& half, dtPolyRef& ref, glm::vec3& out) {
    auto& s = nav();
    if (!s.query) return false;
    ref = 0;
    if (dtStatusFailed(s.query->findNearestPoly(&pos.x, &half.x, &s.filter, &ref, &out.x)) || !ref) return false;
    return true;
}

// Adds up the way from a point through corners[first] and onwards. From (0,0,0) with (3,0,0) and
// (3,0,4) still ahead it gives 3 + 4 = 7; with first past the end it gives 0.
float pathLength(const glm::vec3& from, const std::vector<glm::vec3>& corners, size_t first) {
    float d = 0.0f;
    glm::vec3 at = from;
    for (size_t i = first; i < corners.size(); ++i) {
        d += glm::length(corners[i] - at);
        at = corners[i];
    }
    return d;
}

void stepAgents() {
    NavMesh::UpdateCarving();
    auto agents = nav().agents;  // an agent's step may switch others off
    // The search looks at the live list by address only, so an agent removed earlier in this loop
    // is skipped without being touched. One added meanwhile waits for the next frame.
    for (auto* a : agents)
        if (std::find(nav().agents.begin(), nav().agents.end(), a) != nav().agents.end()) a->Step(Time::deltaTime);
}

// The frame loop's movement step and the build after each scene load.
[[maybe_unused]] const bool kInstalled = [] {
    World::Get().AddSystem(Phase::Movement, stepAgents);
    SceneManager::AddSceneLoaded([](const Scene& scene) {
        if (!NavMesh::Build()) {
            NavMesh::Clear();
            return;
        }
        Log::Info("NavMesh: " + scene.name + " walk mesh of " + std::to_string(NavMesh::polygonCount()) +
                  " polygons in " + std::to_string(NavMesh::lastBuildMilliseconds()) + " ms");
    });
    return true;
}();

}  // namespace

// ---------------- NavMesh ----------------

NavMeshBuildSettings NavMeshSurface::settings() const {
    // Filled by position, so this order has to match the members of NavMeshBuildSettings.
    return NavMeshBuildSettings{agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight};
}

bool NavMesh::Build(const NavMeshBuildSettings& settings) {
    // The build reads the carvers as they stand now, so a pending carving rebuild is covered by
    // it.
    nav().carvingDirty = false;
    return buildNow(settings);
}

bool NavMesh::Build() {
    auto* surface = FindObjectOfType<NavMeshSurface>();
    return Build(surface ? surface->settings() : NavMeshBuildSettings{});
}

void NavMesh::Clear() {
    nav().free();
    // Agents compare this with the version they bound to, so they notice that their mesh is gone.
    ++nav().version;
}

static const ClassState resetNavMesh("NavMesh", [] { NavMesh::Clear(); });

bool NavMesh::IsBuilt() { return nav().query != nullptr; }
float NavMesh::lastBuildMilliseconds() { return nav().buildMs; }
int NavMesh::polygonCount() { return nav().polys; }
int NavMesh::version() { return nav().version; }

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int /*areaMask*/) {
    hit = NavMeshHit{};
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!(maxDistance > 0.0f)) return false;
    // Keeps the search box finite when the caller passes infinity; d is still tested against the
    // real maxDistance.
    float m = std::min(maxDistance, 1e4f);
    dtPolyRef ref;
    glm::vec3 p;
    if (!nearest(source, glm::vec3(m), ref, p)) return false;
    float d = glm::length(p - source);
    // The search box is a cube and reaches beyond the sphere: for a distance of 1, a point offset
    // by (0.9, 0, 0.9) can be found but is 1.27 away.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Works in two stages: findPath gives the chain of polygons from start to goal, and
// findStraightPath pulls it tight into corner points. The result is empty when there is no mesh or
// either end has no polygon near it. An unreachable goal still gives a path, so a non-empty result
// does not prove arrival.
std::vector<glm::vec3> NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to) {
    std::vector<glm::vec3> out;
    auto& s = nav();
    dtPolyRef a, b;
    glm::vec3 pa, pb;
    // Both ends may lie up to 2 units sideways and 6 units up or down from the mesh.
    glm::vec3 half{2.0f, 6.0f, 2.0f};
    if (!nearest(from, half, a, pa) || !nearest(to, half, b, pb)) return out;
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    if (dtStatusFailed(s.query->findPath(a, b, &pa.x, &pb.x, &s.filter, polys, &n, kMaxPathPolys)) || n == 0)
        return out;
    glm::vec3 end = pb;
    // For a goal that cannot be reached, the chain ends at another polygon; the end point is then
    // moved onto that one, so the corners stay within the chain.
    if (polys[n - 1] != b) s.query->closestPointOnPoly(polys[n - 1], &pb.x, &end.x, nullptr);  // as near as it gets
    float corners[kMaxCorners * 3];
    int nc = 0;
    s.query->findStraightPath(&pa.x, &end.x, polys, n, corners, nullptr, nullptr, &nc, kMaxCorners);
    for (int i = 0; i < nc; ++i) out.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
    return out;
}

void NavMesh::UpdateCarving() {
    auto& s = nav();
    if (!s.query && !s.carvingDirty) return;
    // Starts from the flag because a carver that was removed is no longer in the list and has no
    // pose to compare.
    bool changed = s.carvingDirty;
    for (auto* o : s.carvers)
        if (!changed && poseOf(o) != o->builtPose_) changed = true;
    if (!changed) return;
    s.carvingDirty = false;
    buildNow(s.settings);
}

// ---------------- obstacles ----------------

void NavMeshObstacle::OnEnable() {
    if (!carving) return;
    nav().carvers.push_back(this);
    // Without a mesh there is nothing to redo; a later build reads the carver list anyway.
    if (nav().query) nav().carvingDirty = true;
}

void NavMeshObstacle::OnDisable() {
    auto& c = nav().carvers;
    auto it = std::find(c.begin(), c.end(), this);
    // An obstacle that did not carve when enabled was never listed, so leaving here also avoids a
    // needless rebuild.
    if (it == c.end()) return;
    c.erase(it);
    if (nav().query) nav().carvingDirty = true;
}

void NavMeshObstacle::Footprint(glm::vec3 corners[4], float& ymin, float& ymax) const {
    const Transform& t = gameObject->transform;
    // A capsule is carved as the upright box around it: radius 0.5 and height 2 give half sizes of
    // (0.5, 1, 0.5).
    glm::vec3 half = shape == "Capsule" ? glm::vec3(radius, std::max(height * 0.5f, radius), radius) : size * 0.5f;
    ymin = 1e30f;
    ymax = -1e30f;
    // The height range takes in all eight corners, so a tilted box is carved over its full height.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 p = t.TransformPoint(center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                                          (i & 4) ? half.z : -half.z));
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // The footprint on the ground, in order round the box.
    static const glm::vec2 k[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Taken at the box's middle height. rcMarkConvexPolyArea needs the corners as a ring; the bit
    // order used above would make the outline cross itself.
    for (int i = 0; i < 4; ++i) corners[i] = t.TransformPoint(center + glm::vec3(k[i].x * half.x, 0.0f, k[i].y * half.z));
}

// ---------------- agents ----------------

void NavMeshAgent::OnEnable() {
    nav().agents.push_back(this);
    // Makes bind search again even if the mesh version is the same, as the transform may have
    // moved while the agent was off.
    bound_ = false;
    bind();
}

void NavMeshAgent::OnDisable() {
    auto& a = nav().agents;
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
    bound_ = false;
    hasPath_ = false;
    corners_.clear();
    velocity_ = glm::vec3(0.0f);
    speedNow_ = 0.0f;
}

// Puts the agent on the mesh below (or near) its transform.
bool NavMeshAgent::bind() {
    // Cheap when nothing changed, so Step and SetDestination can call it each time.
    if (bound_ && version_ == NavMesh::version()) return true;
    dtPolyRef ref;
    glm::vec3 p;
    // position_ is the point on the mesh, and the transform sits baseOffset above it.
    glm::vec3 feet = transform().position() - glm::vec3(0.0f, baseOffset, 0.0f);
    if (!nearest(feet, glm::vec3(2.0f, 6.0f, 2.0f), ref, p)) {
        bound_ = false;
        return false;
    }
    bool wasBound = bound_;
    bound_ = true;
    version_ = NavMesh::version();
    // Only a fresh bind snaps the agent to the mesh. After a rebuild it keeps its place, so a
    // carved obstacle does not make it jump.
    if (!wasBound) {
        position_ = p;
        writeTransform();
    }
    // The old corners belong to the previous mesh; the way to the same destination is worked out
    // anew.
    if (hasPath_) plan();
    return true;
}

void NavMeshAgent::writeTransform() {
    // With updatePosition off only position_ advances, and moving the transform is left to the
    // caller.
    if (updatePosition) transform().setPosition(position_ + glm::vec3(0.0f, baseOffset, 0.0f));
}

// Works out the corners from position_ to destination_. On failure the old path is dropped too, so
// the agent does not go on along a way that no longer holds.
bool NavMeshAgent::plan() {
    auto path = NavMesh::CalculatePath(position_, destination_);
    if (path.empty()) {
        hasPath_ = false;
        corners_.clear();
        return false;
    }
    corners_ = std::move(path);
    // When start and goal coincide there may be just one corner; corner_ is then past the end, the
    // remaining distance is 0 and Step ends the path.
    corner_ = 1;  // the first corner is where the agent stands
    hasPath_ = true;
    return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!isActiveAndEnabled() || !bind()) {
        // Once per agent: a scene without a walk mesh would otherwise say it every frame.
        if (!warned_) Log::Warning("NavMeshAgent.SetDestination: " + name() + " is not on a walk mesh");
        warned_ = true;
        return false;
    }
    // Lets the warning come again if the agent loses the mesh later.
    warned_ = false;
    // The farmer sets the same target every frame: plan only when it moved.
    if (hasPath_ && glm::length(target - destination_) < 1e-4f) return true;
    destination_ = target;
    // The transform may have been moved since the last step, so the path starts from where it is
    // now.
    position_ = transform().position() - glm::vec3(0.0f, baseOffset, 0.0f);
    return plan();
}

// Measured along the corners, not straight to the target. It is 0 without a path as well, so 0
// alone does not mean arrival.
float NavMeshAgent::remainingDistance() const { return hasPath_ ? pathLength(position_, corners_, corner_) : 0.0f; }

void NavMeshAgent::setIsStopped(bool value) {
    // The path is kept, so after setIsStopped(false) the agent walks on along it, picking up speed
    // from 0.
    stopped_ = value;
    if (value) {
        velocity_ = glm::vec3(0.0f);
        speedNow_ = 0.0f;
    }
}

void NavMeshAgent::ResetPath() {
    // Leaves the velocity alone; callers that also want the agent to stand still clear it
    // themselves.
    hasPath_ = false;
    corners_.clear();
    corner_ = 0;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    dtPolyRef ref;
    glm::vec3 p;
    // Nothing is changed until a point is found, so a failed warp leaves the agent and its path as
    // they were.
    if (!nearest(position, glm::vec3(2.0f, 6.0f, 2.0f), ref, p)) {
        Log::Warning("NavMeshAgent.Warp: no walk mesh near the point for " + name());
        return false;
    }
    ResetPath();
    velocity_ = glm::vec3(0.0f);
    speedNow_ = 0.0f;
    position_ = p;
    bound_ = true;
    // Marks the agent as bound to the current mesh, so the next bind does not search and snap
    // again.
    version_ = NavMesh::version();
    writeTransform();
    return true;
}

void NavMeshAgent::setVelocity(const glm::vec3& v) {
    velocity_ = v;
    // Step speeds up or slows down from this value, but takes the direction from the path.
    speedNow_ = glm::length(v);
}

glm::vec3 NavMeshAgent::steeringTarget() const {
    return hasPath_ && corner_ < corners_.size() ? corners_[corner_] : position_;
}

void NavMeshAgent::Step(float dt) {
    if (!isActiveAndEnabled() || !bind()) return;
    // Code that moved the transform moved the agent.
    glm::vec3 feet = transform().position() - glm::vec3(0.0f, baseOffset, 0.0f);
    // The small tolerance absorbs rounding from writing and reading back the transform. With
    // updatePosition off the two are expected to differ, so the transform is ignored.
    if (updatePosition && glm::length(feet - position_) > 1e-3f) {
        position_ = feet;
        if (hasPath_) plan();
    }
    if (!hasPath_ || stopped_ || dt <= 0.0f) {
        // A dt of zero, as in a paused frame, returns without touching the velocity.
        if (!hasPath_ || stopped_) velocity_ = glm::vec3(0.0f), speedNow_ = 0.0f;
        return;
    }
    float remaining = remainingDistance();
    if (remaining <= 1e-4f) {
        ResetPath();
        velocity_ = glm::vec3(0.0f);
        speedNow_ = 0.0f;
        return;
    }
    // The path is kept here, unlike on arrival above, so the agent moves again if stoppingDistance
    // gets smaller.
    if (remaining <= stoppingDistance) {
        // Inside the stopping distance the agent stands still, however far that is.
        velocity_ = glm::vec3(0.0f);
        speedNow_ = 0.0f;
        return;
    }
    // The braking limit below is the highest speed from which the agent can still stop in time, v
    // = sqrt(2 * a * s): with an acceleration of 8 and 1 unit left before the stopping distance it
    // is sqrt(16) = 4.
    float want = speed;
    if (autoBraking && acceleration > 0.0f)
        want = std::min(want, std::sqrt(2.0f * acceleration * std::max(remaining - stoppingDistance, 0.0f)));
    // An acceleration of zero or less means no ramp: the speed jumps straight to want.
    float accel = acceleration > 0.0f ? acceleration * dt : 1e9f;
    speedNow_ = speedNow_ < want ? std::min(want, speedNow_ + accel) : std::max(want, speedNow_ - accel);
    speedNow_ = std::max(speedNow_, 0.0f);

    float step = speedNow_ * dt;
    glm::vec3 dir{0.0f};
    // Spends the step over as many corners as it covers: with a step of 0.5 and the next corner
    // 0.2 away, the agent passes that corner and goes 0.3 on towards the one after.
    while (step > 0.0f && corner_ < corners_.size()) {
        glm::vec3 to = corners_[corner_] - position_;
        float d = glm::length(to);
        // A corner at the agent's own place keeps the previous direction and avoids a division by
        // zero.
        if (d > 1e-6f) dir = to / d;
        if (d <= step) {
            position_ = corners_[corner_++];
            step -= d;
        } else {
            position_ += dir * step;
            step = 0.0f;
        }
    }
    velocity_ = dir * speedNow_;
    writeTransform();

    if (updateRotation) {
        // Follows the last stretch walked in this step; when that is straight up or down, the
        // agent keeps its facing.
        glm::vec3 flat{dir.x, 0.0f, dir.z};
        if (glm::length(flat) > 1e-5f) {
            // Agents turn about the vertical only, at their angular speed.
            Transform& t = transform();
            // Yaw 0 faces along +z and 90 along +x, hence x before z.
            float want = glm::degrees(std::atan2(flat.x, flat.z));
            float now = t.eulerAngles().y;
            // Brings the difference into -180 to 180 so that the agent turns the short way: from
            // 350 to 10 it is fmod(200, 360) - 180 = 20, not -340.
            float delta = std::fmod(want - now + 540.0f, 360.0f) - 180.0f;
            float turn = angularSpeed * dt;
            // The last part of a turn lands exactly on want, so the agent does not swing to and
            // fro around it.
            float yaw = std::abs(delta) <= turn ? want : now + (delta > 0.0f ? turn : -turn);
            t.setEulerAngles({0.0f, yaw, 0.0f});
        }
    }
    // The end was reached within this step, so the path is cleared now and not one frame later.
    if (corner_ >= corners_.size()) {
        ResetPath();
        velocity_ = glm::vec3(0.0f);
        speedNow_ = 0.0f;
    }
}

REGISTER_COMPONENT(NavMeshSurface)
REGISTER_COMPONENT(NavMeshModifier)
REGISTER_COMPONENT(NavMeshObstacle)
REGISTER_COMPONENT(NavMeshAgent)

}  // namespace engine

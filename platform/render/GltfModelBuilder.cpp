/*
 * Turns a parsed glTF file into the game's Model: named part meshes, each linked to its coarser
 * versions, and marked points. NodeTree walks the scene from its roots, carrying down the world
 * matrix, the current part name and the detail level, and appends each primitive's triangles to
 * the mesh for that level and part. Only after the whole walk are the meshes finished and linked,
 * because any node may still add to any part. Positions are mirrored in x on the way in, and the
 * winding is settled to match. Bad input throws ModelError.
 */
#include "platform/render/GltfModelBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "platform/core/ContentLimits.h"
#include "platform/render/GltfAccessor.h"
#include "platform/render/GltfReader.h"
#include "platform/render/ModelNodes.h"

namespace freerun {

namespace {

/// A column-major 4 × 4 matrix in glTF's axes.
struct Matrix {
    // Starts as the identity, so a node without a transform leaves its parent's matrix unchanged.
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Columns lie one after another, so the x translation at(0, 3) is m[12]. glTF stores its
    // matrices in the same order, which lets localMatrix() copy them straight in.
    double& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    double at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    // The right-hand matrix acts first on a point: parent * local takes a node's own space to its
    // parent's and then on to the world.
    Matrix operator*(const Matrix& o) const {
        Matrix r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
                r.at(row, col) = sum;
            }
        return r;
    }
    // Takes a position, so the translation column is added; the bottom row is not used.
    std::array<double, 3> point(const std::array<double, 3>& p) const {
        std::array<double, 3> r{};
        for (int row = 0; row < 3; ++row)
            r[static_cast<std::size_t>(row)] = at(row, 0) * p[0] + at(row, 1) * p[1] + at(row, 2) * p[2] + at(row, 3);
        return r;
    }
    // Its sign tells whether the matrix mirrors: negative when it does.
    double determinant3() const {
        return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
               at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
               at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    }
    /// The upper 3 × 3's cofactors: its inverse transpose times its determinant, which carries
    /// normals (up to their length) whatever the scale, mirrored or not.
    std::array<double, 3> normal(const std::array<double, 3>& n) const {
        // Taking the indices round in a circle, modulo 3, yields the cofactor's sign by itself, so
        // no alternating factor is needed.
        auto c = [&](int r, int col) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (col + 1) % 3, c2 = (col + 2) % 3;
            return at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1);
        };
        // Cofactors carry the determinant's sign, which would turn normals inside out under a
        // mirror. For a scale of (−1, 1, 1) they are (1, −1, −1) on the diagonal; the factor −1
        // makes that (−1, 1, 1), which flips x alone as it should.
        const double sign = determinant3() < 0 ? -1 : 1;
        std::array<double, 3> r{};
        for (int row = 0; row < 3; ++row)
            r[static_cast<std::size_t>(row)] = sign * (c(row, 0) * n[0] + c(row, 1) * n[1] + c(row, 2) * n[2]);
        return r;
    }
};

// An empty list passes, so fields the node leaves out are no error.
bool finite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

Matrix localMatrix(const tinygltf::Node& node, const std::string& name) {
    Matrix out;
    if (!finite(node.matrix) || !finite(node.translation) || !finite(node.rotation) || !finite(node.scale))
        throw ModelError(name + " has a transform that is not a number");
    // A full matrix takes the place of translation, rotation and scale, which are then not looked
    // at.
    if (node.matrix.size() == 16) {
        std::copy(node.matrix.begin(), node.matrix.end(), out.m.begin());
        return out;
    }
    Matrix t, r, s;
    if (node.translation.size() == 3)
        for (int i = 0; i < 3; ++i) t.at(i, 3) = node.translation[static_cast<std::size_t>(i)];
    if (node.rotation.size() == 4) {
        double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
        const double length = std::sqrt(x * x + y * y + z * z + w * w);
        // The formula below gives a pure rotation only for a unit quaternion. One of zero length
        // is left alone and yields the identity, as every product in it is 0.
        if (length > 0) x /= length, y /= length, z /= length, w /= length;
        r.at(0, 0) = 1 - 2 * (y * y + z * z), r.at(0, 1) = 2 * (x * y - z * w), r.at(0, 2) = 2 * (x * z + y * w);
        r.at(1, 0) = 2 * (x * y + z * w), r.at(1, 1) = 1 - 2 * (x * x + z * z), r.at(1, 2) = 2 * (y * z - x * w);
        r.at(2, 0) = 2 * (x * z - y * w), r.at(2, 1) = 2 * (y * z + x * w), r.at(2, 2) = 1 - 2 * (x * x + y * y);
    }
    if (node.scale.size() == 3)
        for (int i = 0; i < 3; ++i) s.at(i, i) = node.scale[static_cast<std::size_t>(i)];
    // Scale acts first, then rotation, then translation, so a node's offset is neither scaled nor
    // turned by its own transform.
    return t * r * s;
}

/// glTF's axes into the game's: the one mirror, x to −x.
Vec3 mirrored(const std::array<double, 3>& p) {
    return {static_cast<float>(-p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

// ---------------------------------------------------------------- materials

/// glTF's linear colour channel as the game's display value (sRGB's curve).
float display(double linear) {
    // Values outside 0..1 are clamped before the curve. A linear 0.5 becomes about 0.735; the
    // straight piece near black covers values up to 0.0031308.
    const double c = std::clamp(linear, 0.0, 1.0);
    return static_cast<float>(c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

// Its defaults, opaque white without glow, also serve a primitive that names no material.
struct Material {
    std::string name;
    std::array<double, 4> base{1, 1, 1, 1};
    std::array<double, 3> emissive{0, 0, 0};
    double strength = 1;
    // Looks at the colour only: a glowing colour with strength 0 still counts, and its emission
    // comes out black.
    bool glows() const { return emissive[0] > 0 || emissive[1] > 0 || emissive[2] > 0; }
};

Material materialOf(const tinygltf::Model& model, int index) {
    Material out;
    if (index < 0) return out;
    if (static_cast<std::size_t>(index) >= model.materials.size())
        throw ModelError("a mesh names material " + std::to_string(index) + ", which the file lacks");
    const tinygltf::Material& m = model.materials[static_cast<std::size_t>(index)];
    out.name = m.name;
    const auto& base = m.pbrMetallicRoughness.baseColorFactor;
    // A factor of the wrong length or with a value that is not finite is ignored and the default
    // kept, while a missing material above is an error.
    if (base.size() == 4 && finite(base)) std::copy(base.begin(), base.end(), out.base.begin());
    if (m.emissiveFactor.size() == 3 && finite(m.emissiveFactor))
        std::copy(m.emissiveFactor.begin(), m.emissiveFactor.end(), out.emissive.begin());
    if (auto ext = m.extensions.find("KHR_materials_emissive_strength"); ext != m.extensions.end())
        if (ext->second.Has("emissiveStrength") && ext->second.Get("emissiveStrength").IsNumber()) {
            const double s = ext->second.Get("emissiveStrength").GetNumberAsDouble();
            // Strength may go above 1 to brighten the glow, but is held to 100.
            if (std::isfinite(s)) out.strength = std::clamp(s, 0.0, 100.0);
        }
    return out;
}

// ---------------------------------------------------------------- the node tree

/// The scene's node tree walked into the model's parts and marks.
class NodeTree {
public:
    // Keeps a reference, so the file must outlive the tree.
    explicit NodeTree(const tinygltf::Model& model) : model_(model) {}

    // Meant to run once for each NodeTree: it moves the meshes and marks out, and the running
    // counts are not reset.
    Model build() {
        std::vector<int> roots;
        if (!model_.scenes.empty()) {
            // A default scene that is unset or out of range falls back to the first scene.
            const std::size_t scene =
                model_.defaultScene >= 0 && static_cast<std::size_t>(model_.defaultScene) < model_.scenes.size()
                    ? static_cast<std::size_t>(model_.defaultScene)
                    : 0;
            roots = model_.scenes[scene].nodes;
        } else {
            // No scene: every node that is nobody's child.
            std::vector<bool> child(model_.nodes.size(), false);
            // Child indices out of range are skipped here; visit() reports them if it reaches
            // their parent.
            for (const tinygltf::Node& node : model_.nodes)
                for (int c : node.children)
                    if (c >= 0 && static_cast<std::size_t>(c) < child.size()) child[static_cast<std::size_t>(c)] = true;
            // If every node is some node's child, as in a closed ring, there are no roots and the
            // triangle check below rejects the file.
            for (std::size_t i = 0; i < child.size(); ++i)
                if (!child[i]) roots.push_back(static_cast<int>(i));
        }
        visited_.assign(model_.nodes.size(), false);
        // Each root starts at depth 1, in the full model, in the part with the empty name, which
        // collects everything not under a separate part.
        for (int root : roots) visit(root, Matrix{}, "", false, 1, 0);
        if (triangles_ == 0) throw ModelError("the model has no triangles to draw");
        std::vector<Model::Part> parts;
        // The full model's parts decide what the result holds: a part found only in a coarser
        // level is left out.
        for (auto& [name, part] : levels_[0]) {
            const auto& lamps = modelNodes::lampParts;
            const bool lamp = std::find(lamps.begin(), lamps.end(), name) != lamps.end();
            // Linked from the coarsest up; a part a level lacks is drawn by the next finer one.
            std::shared_ptr<const Mesh> coarser;
            float from = 0;
            // Counts down from the last level to 1, leaving out 0, the full model. With two
            // coarser levels there are three maps and the loop visits 2, then 1.
            for (std::size_t level = levels_.size(); level-- > 1;) {
                auto found = levels_[level].find(name);
                if (found == levels_[level].end()) continue;
                Mesh& mesh = finished(found->second, lamp);
                mesh.coarser = std::move(coarser);
                // The distance set by the previous round, where the next coarser mesh takes over.
                // It stays 0 on the coarsest mesh, which has no link to follow.
                mesh.coarserFrom = from;
                coarser = std::make_shared<const Mesh>(std::move(mesh));
                // Kept for the next finer mesh. If level 1 lacks this part, the full mesh links
                // straight to level 2 and uses level 2's distance.
                from = modelNodes::coarserLevels[level - 1].from;
            }
            Mesh& mesh = finished(part, lamp);
            mesh.coarser = std::move(coarser);
            mesh.coarserFrom = from;
            parts.push_back({name, std::make_shared<const Mesh>(std::move(mesh))});
        }
        return Model(std::move(parts), std::move(marks_));
    }

private:
    /// `mesh` with emission for every vertex if it has any, casting no shadow if it is a `lamp`.
    static Mesh& finished(Mesh& mesh, bool lamp) {
        // Emission is either empty or as long as the positions; the vertices filled in here do not
        // glow.
        if (!mesh.emission.empty()) mesh.emission.resize(mesh.positions.size(), Color{0, 0, 0, 1});
        mesh.castsShadows = !lamp;
        mesh.fitBounds();
        return mesh;
    }

    /// `level` 0 is the full model; a root node named as one of modelNodes::coarserLevels starts
    /// that level's tree.
    void visit(int index, const Matrix& parent, std::string part, bool dropped, std::size_t depth, std::size_t level) {
        // Arguments passed by value let a node change the part, the dropped flag and the level for
        // its own subtree without touching its siblings.
        const std::string name = "node " + std::to_string(index);
        if (index < 0 || static_cast<std::size_t>(index) >= model_.nodes.size()) throw ModelError(name + " is not in the file");
        // This also stops cycles, which would otherwise recurse until the depth limit, and nodes
        // listed under two parents or twice among the roots.
        if (visited_[static_cast<std::size_t>(index)]) throw ModelError(name + " is reached twice: the nodes must form a tree");
        visited_[static_cast<std::size_t>(index)] = true;
        // The walk is recursive, so this limit also bounds the use of the stack.
        if (depth > GltfReader::deepestNode) throw ModelError("the node tree is deeper than a model's may be");
        if (++nodes_ > GltfReader::mostNodes) throw ModelError("the model has more nodes than a model may");
        const tinygltf::Node& node = model_.nodes[static_cast<std::size_t>(index)];
        const Matrix world = parent * localMatrix(node, name);
        const bool mount = std::find(modelNodes::wheelMounts.begin(), modelNodes::wheelMounts.end(), node.name) !=
                           modelNodes::wheelMounts.end();
        const bool apart = std::find(modelNodes::separateParts.begin(), modelNodes::separateParts.end(), node.name) !=
                           modelNodes::separateParts.end();
        // Only roots can switch level; a deeper node with such a name is an ordinary one. This has
        // to come before the marks below, which a coarser tree must not add.
        if (depth == 1)
            for (std::size_t i = 0; i < modelNodes::coarserLevels.size(); ++i)
                if (node.name == modelNodes::coarserLevels[i].name) level = i + 1;
        // Records where the node's origin lands in the game's axes. When a name occurs twice the
        // first one visited stays, as emplace does not overwrite.
        if ((mount || apart) && level == 0) marks_.emplace(node.name, mirrored(world.point({0, 0, 0})));
        if (apart) part = node.name;
        // Meshes on a wheel mount or anywhere below it are not added, but the walk goes on, so a
        // separate part down there still leaves its mark.
        dropped = dropped || mount;
        if (node.mesh >= 0 && !dropped) {
            if (static_cast<std::size_t>(node.mesh) >= model_.meshes.size())
                throw ModelError(name + " names mesh " + std::to_string(node.mesh) + ", which the file lacks");
            // The part's mesh is made at its first primitive and later nodes append to it. A mesh
            // named by several nodes is added once for each, placed by that node's matrix.
            for (const tinygltf::Primitive& primitive : model_.meshes[static_cast<std::size_t>(node.mesh)].primitives)
                addPrimitive(primitive, world, levels_[level][part], "mesh " + std::to_string(node.mesh));
        }
        for (int child : node.children) visit(child, world, part, dropped, depth + 1, level);
    }

    /// The primitive's triangles as index triples into its own vertices, as glTF winds them.
    std::vector<std::array<std::uint64_t, 3>> trianglesOf(const tinygltf::Primitive& primitive, std::size_t vertices,
                                                          const std::string& what) {
        // The vertex order the drawing mode is read from: the index list, or 0, 1, 2 and so on
        // when the primitive has none.
        std::vector<std::uint64_t> order;
        if (primitive.indices >= 0) {
            GltfAccessor indices(model_, primitive.indices, what + "'s indices");
            if (indices.components() != 1 || indices.componentType() == TINYGLTF_COMPONENT_TYPE_FLOAT)
                throw ModelError(what + "'s indices are not whole numbers");
            order.reserve(indices.count());
            for (std::size_t i = 0; i < indices.count(); ++i) {
                order.push_back(indices.index(i));
                // Checked here once, so addPrimitive() can use the triples to address the
                // attributes without looking again.
                if (order.back() >= vertices) throw ModelError(what + " has an index past its last vertex");
            }
        } else {
            for (std::size_t i = 0; i < vertices; ++i) order.push_back(i);
        }
        std::vector<std::array<std::uint64_t, 3>> out;
        const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
        // A remainder of one or two vertices at the end makes no triangle.
        if (mode == TINYGLTF_MODE_TRIANGLES)
            for (std::size_t i = 0; i + 2 < order.size(); i += 3) out.push_back({order[i], order[i + 1], order[i + 2]});
        else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP)
            for (std::size_t i = 0; i + 2 < order.size(); ++i)
                out.push_back(i % 2 == 0 ? std::array{order[i], order[i + 1], order[i + 2]}
                                         : std::array{order[i + 1], order[i], order[i + 2]});
        else if (mode == TINYGLTF_MODE_TRIANGLE_FAN)
            for (std::size_t i = 1; i + 1 < order.size(); ++i) out.push_back({order[0], order[i], order[i + 1]});
        // The total runs over all primitives of all levels, so coarser trees use up the same
        // allowance.
        triangles_ += out.size();
        if (triangles_ > GltfReader::mostTriangles) throw ModelError("the model has more triangles than a model may");
        return out;
    }

    void addPrimitive(const tinygltf::Primitive& primitive, const Matrix& world, Mesh& mesh, const std::string& what) {
        // Gives −1 for an attribute the primitive lacks.
        auto attribute = [&](const char* name) {
            auto found = primitive.attributes.find(name);
            return found == primitive.attributes.end() ? -1 : found->second;
        };
        if (attribute("POSITION") < 0) throw ModelError(what + " has a primitive without positions");
        GltfAccessor positions(model_, attribute("POSITION"), what + "'s positions");
        if (positions.components() != 3 || positions.componentType() != TINYGLTF_COMPONENT_TYPE_FLOAT)
            throw ModelError(what + "'s positions are not three floats each");
        std::optional<GltfAccessor> normals, colors;
        if (attribute("NORMAL") >= 0) {
            normals.emplace(model_, attribute("NORMAL"), what + "'s normals");
            // All attributes are read with the same vertex index, so their counts must agree or
            // the reads below would run past the shorter one.
            if (normals->components() != 3 || normals->count() != positions.count())
                throw ModelError(what + "'s normals do not match its positions");
        }
        if (attribute("COLOR_0") >= 0) {
            colors.emplace(model_, attribute("COLOR_0"), what + "'s colours");
            // Three components or four are taken; a fourth scales the alpha.
            if (colors->components() < 3 || colors->count() != positions.count())
                throw ModelError(what + "'s colours do not match its positions");
        }
        const auto triangles = trianglesOf(primitive, positions.count(), what);
        const Material material = materialOf(model_, primitive.material);
        const bool paint = material.name == modelNodes::paintMaterial;
        // Mirrored once into the game's axes, a triangle's winding turns round, unless its node's
        // own mirror has turned it round already.
        const bool turn = world.determinant3() > 0;
        // Emission is kept for every vertex of a part once any of it glows, none before.
        const bool glowing = material.glows() || !mesh.emission.empty();
        // The vertices added before the first glowing primitive get black emission, so that the
        // entries pushed from here on line up with their positions.
        if (glowing) mesh.emission.resize(mesh.positions.size(), Color{0, 0, 0, 1});

        // Appends vertex `i` of the primitive to the part's mesh and returns its index there. All
        // the per-vertex lists grow together in this one place, which keeps them in step.
        auto vertex = [&](std::size_t i, const Vec3* faceNormal) {
            const std::array<double, 3> p{positions.at(i, 0), positions.at(i, 1), positions.at(i, 2)};
            if (!std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v) && std::abs(v) <= limits::worldExtent; }))
                throw ModelError(what + " has a position that is not a number or lies beyond the world");
            const Vec3 at = mirrored(world.point(p));
            // A position within bounds in its own space can still be carried off by the node's
            // matrix, so the result is tested again after the transform.
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) throw ModelError(what + " is placed beyond the world");
            Vec3 n = faceNormal ? *faceNormal : Vec3{0, 1, 0};
            if (normals && !faceNormal) n = mirrored(world.normal({normals->at(i, 0), normals->at(i, 1), normals->at(i, 2)})).normalized();
            // Vertex colours multiply the material's base colour in linear space; the display
            // curve is applied to the product below.
            std::array<double, 4> c = material.base;
            if (colors)
                for (int k = 0; k < colors->components(); ++k) c[static_cast<std::size_t>(k)] *= colors->at(i, k);
            if (mesh.positions.size() >= GltfReader::mostVertices) throw ModelError("the model has more vertices than a model may");
            // Has to come before the position is pushed, while the size is still the index this
            // vertex will get.
            if (paint) mesh.paintVertices.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
            mesh.positions.push_back(at);
            mesh.normals.push_back(n);
            mesh.colors.push_back({display(c[0]), display(c[1]), display(c[2]), static_cast<float>(std::clamp(c[3], 0.0, 1.0))});
            if (glowing) {
                const auto s = static_cast<float>(material.strength);
                // Strength is applied after the display curve, so emission may exceed 1.
                mesh.emission.push_back({display(material.emissive[0]) * s, display(material.emissive[1]) * s,
                                         display(material.emissive[2]) * s, 1});
            }
            return static_cast<std::uint32_t>(mesh.positions.size() - 1);
        };

        if (normals) {
            // The triples count from the primitive's own first vertex, so they are shifted by what
            // the mesh already holds. With 100 vertices there, the triple (0, 1, 2) becomes 100,
            // 101, 102, or 100, 102, 101 when turned.
            const auto base = static_cast<std::uint32_t>(mesh.positions.size());
            for (std::size_t i = 0; i < positions.count(); ++i) vertex(i, nullptr);
            for (const auto& t : triangles) {
                const auto a = base + static_cast<std::uint32_t>(t[0]), b = base + static_cast<std::uint32_t>(t[1]),
                           c = base + static_cast<std::uint32_t>(t[2]);
                mesh.indices.insert(mesh.indices.end(), {a, turn ? c : b, turn ? b : c});
            }
            return;
        }
        // Without normals each triangle is flat: its corners are its own, facing its front.
        for (const auto& t : triangles) {
            // The corners are placed in the game's axes first, because the face normal has to be
            // known before the vertices are added.
            std::array<Vec3, 3> corners;
            for (int k = 0; k < 3; ++k) {
                const std::size_t i = static_cast<std::size_t>(t[static_cast<std::size_t>(k)]);
                corners[static_cast<std::size_t>(k)] =
                    mirrored(world.point({positions.at(i, 0), positions.at(i, 1), positions.at(i, 2)}));
            }
            // Swapping before the cross product makes the normal agree with the final winding; the
            // indices below follow the same `turn`, and changing one without the other would light
            // faces from behind.
            if (turn) std::swap(corners[1], corners[2]);
            const Vec3 face = Vec3::cross(corners[1] - corners[0], corners[2] - corners[0]).normalized();
            // No vertices are shared here, so two triangles with a common edge add six vertices,
            // not four.
            const std::uint32_t a = vertex(static_cast<std::size_t>(t[0]), &face);
            const std::uint32_t b = vertex(static_cast<std::size_t>(t[turn ? 2 : 1]), &face);
            const std::uint32_t c = vertex(static_cast<std::size_t>(t[turn ? 1 : 2]), &face);
            mesh.indices.insert(mesh.indices.end(), {a, b, c});
        }
    }

    const tinygltf::Model& model_;
    /// The parts of the full model, then of each coarser level.
    std::array<std::map<std::string, Mesh>, 1 + modelNodes::coarserLevels.size()> levels_;
    // By node name, in the game's axes.
    std::map<std::string, Vec3, std::less<>> marks_;
    std::vector<bool> visited_;
    // Counts the nodes visited, not those in the file: nodes outside the chosen scene do not
    // count.
    std::size_t nodes_ = 0;
    std::size_t triangles_ = 0;
};

}  // namespace

// Each call uses a fresh tree, so limits and marks do not carry over from one file to the next.
Model GltfModelBuilder::build(const tinygltf::Model& file) { return NodeTree(file).build(); }

}  // namespace freerun

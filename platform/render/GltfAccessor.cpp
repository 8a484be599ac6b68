/*
 * Checks one glTF accessor against its buffer view and buffer, then reads its elements in place.
 * The constructor does all the checking and throws ModelError at the first failure; at() and
 * index() afterwards only compute an address from the stride and decode the component type. The
 * elements are not copied, so the model must outlive the accessor and its buffers must stay as
 * they are.
 */
#include "platform/render/GltfAccessor.h"

#include <algorithm>

#include "platform/render/GltfReader.h"

namespace freerun {

namespace {

// Gives 0 for a type it does not know, which the constructor turns into an error.
int componentBytes(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// Matrix types also give 0 and so are refused.
int componentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        default: return 0;
    }
}

}  // namespace

// `what` should be a plural noun phrase, such as "mesh 3's normals", since the messages continue
// it with "are" or "have".
GltfAccessor::GltfAccessor(const tinygltf::Model& model, int index, const std::string& what) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
        throw ModelError(what + " names accessor " + std::to_string(index) + ", which the file lacks");
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    const std::string name = what + " (accessor " + std::to_string(index) + ")";
    if (a.sparse.isSparse) throw ModelError(name + " are sparse, which the game does not read");
    type_ = a.componentType;
    size_ = componentBytes(type_);
    components_ = componentCount(a.type);
    normalized_ = a.normalized;
    count_ = a.count;
    if (size_ == 0 || components_ == 0) throw ModelError(name + " have a kind of element the game does not read");
    if (count_ > GltfReader::mostVertices * 3) throw ModelError(name + " have more elements than a model may");
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size())
        throw ModelError(name + " have no buffer view the file holds");
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
        throw ModelError(name + "'s buffer view names a buffer the file lacks");
    const std::vector<unsigned char>& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::uint64_t element = static_cast<std::uint64_t>(size_) * static_cast<std::uint64_t>(components_);
    // A stride of 0 means the elements are tightly packed, so three floats then step by 12 bytes.
    stride_ = view.byteStride == 0 ? element : view.byteStride;
    if (stride_ < element) throw ModelError(name + "'s elements overlap: its stride is shorter than an element");
    if (static_cast<std::uint64_t>(view.byteOffset) + view.byteLength > buffer.size())
        throw ModelError(name + "'s buffer view runs past the end of its buffer");
    // The last element needs only its own bytes, not a whole stride. Three elements of 12 bytes at
    // stride 16 end at 16 × 2 + 12 = 44, not 48. An empty accessor needs none, and is set apart
    // because count_ − 1 would wrap round.
    const std::uint64_t last =
        count_ == 0 ? 0 : static_cast<std::uint64_t>(a.byteOffset) + stride_ * (count_ - 1) + element;
    if (last > view.byteLength) throw ModelError(name + " run past the end of its buffer view");
    data_ = buffer.data() + view.byteOffset + a.byteOffset;
}

// Neither `i` nor `c` is checked here: the caller keeps them below count() and components().
// Integers are divided by the scale only when the accessor is normalised, so an unsigned byte of
// 255 reads as 1 then and as 255 otherwise.
double GltfAccessor::at(std::size_t i, int c) const {
    const std::uint8_t* p = data_ + stride_ * i + static_cast<std::size_t>(size_ * c);
    switch (type_) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return read<float>(p, 1);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return read<std::uint32_t>(p, 4294967295.0);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return read<std::uint16_t>(p, 65535.0);
        case TINYGLTF_COMPONENT_TYPE_SHORT: return std::max(-1.0, read<std::int16_t>(p, 32767.0));
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return read<std::uint8_t>(p, 255.0);
        default: return std::max(-1.0, read<std::int8_t>(p, 127.0));
    }
}

// Reads the first component unscaled, whatever the normalised flag says. The caller keeps `i`
// below count() and has already refused float accessors.
std::uint64_t GltfAccessor::index(std::size_t i) const {
    const std::uint8_t* p = data_ + stride_ * i;
    switch (type_) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return raw<std::uint32_t>(p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return raw<std::uint16_t>(p);
        default: return raw<std::uint8_t>(p);
    }
}

}  // namespace freerun

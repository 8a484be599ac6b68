#pragma once

#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace freerun {

/// The elements of one glTF accessor where its buffer holds them, every one checked to lie inside
/// the buffer when it is made: a damaged or hostile file cannot make a read run past its data.
class GltfAccessor {
public:
    /// Accessor `index` of `model`; `what` names it in the ModelError thrown for a missing,
    /// sparse, oversized or out-of-bounds one.
    GltfAccessor(const tinygltf::Model& model, int index, const std::string& what);

    std::size_t count() const { return count_; }
    int components() const { return components_; }
    int componentType() const { return type_; }

    /// Component `c` of element `i`, normalised integers in 0..1 (or −1..1).
    double at(std::size_t i, int c) const;
    /// Element `i` as a whole number (indices).
    std::uint64_t index(std::size_t i) const;

private:
    template <class T>
    static T raw(const std::uint8_t* p) {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    template <class T>
    double read(const std::uint8_t* p, double scale) const {
        const double v = static_cast<double>(raw<T>(p));
        return normalized_ || std::is_floating_point_v<T> ? v / scale : v;
    }

    const std::uint8_t* data_ = nullptr;
    std::uint64_t stride_ = 0;
    std::size_t count_ = 0;
    int type_ = 0, size_ = 0, components_ = 0;
    bool normalized_ = false;
};

}  // namespace freerun

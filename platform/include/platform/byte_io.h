// Bounded little-endian reading and writing of fixed-layout records.
//
// ByteReader never reads past its span: a read that does not fit sets the
// failed flag, returns zero and leaves the position where it was, so a caller
// can read a whole record and check ok() once. ByteWriter appends to a vector
// or patches bytes at a fixed offset.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace qm {

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    ByteReader(const void* data, std::size_t size)
        : data_(static_cast<const std::uint8_t*>(data), size) {}

    bool ok() const { return !failed_; }
    std::size_t offset() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool has(std::size_t n) const { return n <= remaining(); }

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::uint64_t u64() { return take(8); }
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }

    // Copies n bytes into out; on a short read out is zero-filled.
    bool bytes(void* out, std::size_t n)
    {
        if (failed_ || !has(n)) {
            failed_ = true;
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
        return true;
    }

    // A view of the next n bytes, advancing past them; empty on a short read.
    std::span<const std::uint8_t> view(std::size_t n)
    {
        if (failed_ || !has(n)) {
            failed_ = true;
            return {};
        }
        auto out = data_.subspan(pos_, n);
        pos_ += n;
        return out;
    }

    bool skip(std::size_t n)
    {
        if (failed_ || !has(n)) {
            failed_ = true;
            return false;
        }
        pos_ += n;
        return true;
    }

    // Moves to an absolute offset within the span.
    bool seek(std::size_t offset)
    {
        if (offset > data_.size()) {
            failed_ = true;
            return false;
        }
        pos_ = offset;
        return true;
    }

private:
    std::uint64_t take(std::size_t n)
    {
        if (failed_ || !has(n)) {
            failed_ = true;
            return 0;
        }
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(&out) {}
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    const std::vector<std::uint8_t>& data() const { return *out_; }
    std::vector<std::uint8_t> take() { return std::move(*out_); }
    std::size_t size() const { return out_->size(); }

    void u8(std::uint8_t v) { put(v, 1); }
    void u16(std::uint16_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void u64(std::uint64_t v) { put(v, 8); }
    void i8(std::int8_t v) { u8(static_cast<std::uint8_t>(v)); }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    void bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out_->insert(out_->end(), b, b + n);
    }
    void zeros(std::size_t n) { out_->insert(out_->end(), n, 0); }
    void text(std::string_view s) { bytes(s.data(), s.size()); }

    // Overwrites n bytes at offset with v, little-endian; the bytes must exist.
    void patch(std::size_t offset, std::uint64_t v, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            (*out_)[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

private:
    void put(std::uint64_t v, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            out_->push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }

    std::vector<std::uint8_t> own_;
    std::vector<std::uint8_t>* out_ = &own_;
};

} // namespace qm

// Byte sources the decoders read from: a span in memory or an open file.
// Every call is noexcept, so the C codec callbacks can use them directly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

namespace qm::image {

class Source {
public:
    virtual ~Source() = default;
    // Reads up to n bytes; fewer only at the end of the data or on an error.
    virtual std::size_t read(void* out, std::size_t n) noexcept = 0;
    virtual bool seek(std::uint64_t offset) noexcept = 0;
    virtual std::uint64_t tell() const noexcept = 0;
    virtual std::uint64_t size() const noexcept = 0;

    std::uint64_t remaining() const noexcept
    {
        return tell() < size() ? size() - tell() : 0;
    }
    bool read_exact(void* out, std::size_t n) noexcept { return read(out, n) == n; }
};

class MemorySource final : public Source {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(void* out, std::size_t n) noexcept override;
    bool seek(std::uint64_t offset) noexcept override;
    std::uint64_t tell() const noexcept override { return pos_; }
    std::uint64_t size() const noexcept override { return bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

class FileSource final : public Source {
public:
    explicit FileSource(const std::filesystem::path& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool is_open() const { return file_ != nullptr; }
    std::size_t read(void* out, std::size_t n) noexcept override;
    bool seek(std::uint64_t offset) noexcept override;
    std::uint64_t tell() const noexcept override { return pos_; }
    std::uint64_t size() const noexcept override { return size_; }

private:
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t pos_ = 0;
};

} // namespace qm::image

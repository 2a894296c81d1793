/*
 * Packs a job-list path into one byte message, reads it back from a buffer that may still be
 * filling, and tests whether a received path may be loaded. A message is the four magic bytes, the
 * path length as four bytes with the lowest first, the path and a closing zero. The parser keeps
 * no state, so it can be called again with the longer buffer after Incomplete; path and used are
 * written only on Complete.
 */
#include "workthread/hand_over_message.h"


#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kMagic[4] = {'K', 'P', 'X', '1'};
constexpr std::size_t kHeader = 8;

bool EndsInKpx(const std::string& path)
{
    if (path.size() < 3)
        return false;
    const char* tail = path.data() + path.size() - 3;
    // Lowers ASCII letters by hand, so the locale has no say in which endings match.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(tail[0]) == 'k' && lower(tail[1]) == 'p' && lower(tail[2]) == 'x';
}

} // namespace

std::vector<std::uint8_t> EncodeHandOver(std::string_view path)
{
    if (path.empty() || path.size() > kHandOverMaxPath)
        return {};
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    const auto n = static_cast<std::uint32_t>(path.size());
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(n >> shift));
    out.insert(out.end(), path.begin(), path.end());
    out.push_back(0);
    return out;
}

HandOverParse ParseHandOver(std::span<const std::uint8_t> bytes, std::string& path, std::size_t& used)
{
    if (bytes.empty())
        return HandOverParse::Incomplete;
    // Compares as many magic bytes as have arrived, so a wrong first byte is refused at once
    // instead of waiting for a header.
    const std::size_t magic = bytes.size() < 4 ? bytes.size() : 4;
    if (std::memcmp(bytes.data(), kMagic, magic) != 0)
        return HandOverParse::Bad;
    if (bytes.size() < kHeader)
        return HandOverParse::Incomplete;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(bytes[4 + static_cast<std::size_t>(i)]) << (8 * i);
    // Tested before the total is formed: an oversized length is refused with the header alone, not
    // waited for.
    if (n == 0 || n > kHandOverMaxPath)
        return HandOverParse::Bad;
    const std::size_t total = kHeader + n + 1;
    if (bytes.size() < total)
        return HandOverParse::Incomplete;
    const auto* text = reinterpret_cast<const char*>(bytes.data() + kHeader);
    if (bytes[kHeader + n] != 0 || std::memchr(text, 0, n) != nullptr)
        return HandOverParse::Bad;
    path.assign(text, n);
    used = total;
    return HandOverParse::Complete;
}

bool AcceptableJobListPath(const std::string& path)
{
    // The ending is tested first; it needs three characters, so front() never meets an empty
    // string.
    if (!EndsInKpx(path) || path.front() != '/')
        return false;
    std::error_code ec;
    const std::filesystem::path p(path);
    if (!std::filesystem::is_regular_file(p, ec))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    return !ec && size <= kHandOverMaxFile;
}

// MNG and JNG through libmng: the first frame is rendered onto an RGBA
// canvas, then handed over as 24-bit rows composited over white.
#include "decoders_p.h"
#include "pixels_p.h"

#include <libmng.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <string>
#include <vector>

namespace qm::image::detail {
namespace {

// libmng asks for zeroed blocks; one block beyond this is refused.
constexpr std::size_t kMaxBlockBytes = std::size_t{1} << 31;

// libmng loses some blocks when it stops on damaged data, and its allocation
// callbacks carry no context. Each decode therefore keeps its blocks in a
// list of its own, reached through a pointer that is set only while that
// decode runs on this thread, and frees whatever libmng left behind.
struct alignas(std::max_align_t) BlockHeader {
    BlockHeader* prev = nullptr;
    BlockHeader* next = nullptr;
};

// Constructing a list makes it the current one of the thread, and destroying it brings back the
// one before, so decodes can nest. Lists must therefore end in reverse order, on the thread that
// made them.
class BlockList {
public:
    BlockList() : previous_(current_) { current_ = this; }
    ~BlockList()
    {
        while (head_ != nullptr) {
            BlockHeader* next = head_->next;
            std::free(head_);
            head_ = next;
        }
        current_ = previous_;
    }
    BlockList(const BlockList&) = delete;
    BlockList& operator=(const BlockList&) = delete;

    static void* allocate(std::size_t bytes)
    {
        // The size limit also keeps the sum with the header below from wrapping.
        if (current_ == nullptr || bytes > kMaxBlockBytes)
            return nullptr;
        auto* block = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + bytes));
        if (block == nullptr)
            return nullptr;
        // New blocks go to the front. calloc has left prev null, which is how release recognises
        // the first block.
        block->next = current_->head_;
        if (current_->head_ != nullptr)
            current_->head_->prev = block;
        current_->head_ = block;
        // libmng gets the address just behind the header; the header's alignment makes it fit for
        // any type.
        return block + 1;
    }

    static void release(void* pointer)
    {
        if (pointer == nullptr || current_ == nullptr)
            return;
        // Steps back to the header, so the pointer must come from allocate. The list it belongs to
        // must still be current, because unlinking the first block changes current_->head_.
        BlockHeader* block = static_cast<BlockHeader*>(pointer) - 1;
        if (block->prev != nullptr)
            block->prev->next = block->next;
        else
            current_->head_ = block->next;
        if (block->next != nullptr)
            block->next->prev = block->prev;
        std::free(block);
    }

private:
    static thread_local BlockList* current_;
    BlockList* previous_;
    BlockHeader* head_ = nullptr;
};

thread_local BlockList* BlockList::current_ = nullptr;

struct MngContext {
    Source* source = nullptr;
    const ImageLimits* limits = nullptr;
    ImageInfo image;
    // Holds why process_header stopped the decode, as its callback result can only say that it
    // did.
    LoadStatus refused;
    std::vector<std::uint8_t> canvas; // RGBA, top row first
};

MngContext& context_of(mng_handle handle)
{
    return *static_cast<MngContext*>(mng_get_userdata(handle));
}

mng_ptr MNG_DECL allocate(mng_size_t bytes)
{
    return BlockList::allocate(bytes);
}

// The size is not needed, since the header in front of the block is enough to unlink it.
void MNG_DECL release(mng_ptr block, mng_size_t)
{
    BlockList::release(block);
}

mng_bool MNG_DECL open_stream(mng_handle)
{
    return MNG_TRUE;
}

mng_bool MNG_DECL close_stream(mng_handle)
{
    return MNG_TRUE;
}

// Reports success even at the end of the source; libmng notices the end by a count lower than it
// wanted.
mng_bool MNG_DECL read_data(mng_handle handle, mng_ptr out, mng_uint32 wanted, mng_uint32p got)
{
    *got = static_cast<mng_uint32>(context_of(handle).source->read(out, wanted));
    return MNG_TRUE;
}

mng_bool MNG_DECL process_header(mng_handle handle, mng_uint32 width, mng_uint32 height)
{
    MngContext& ctx = context_of(handle);
    // A further header keeps the first canvas, so line pointers already given out stay valid.
    if (!ctx.canvas.empty())
        return MNG_TRUE;
    // Checks the size against the limits before the canvas is allocated; 24 bits describes the
    // rows handed over, not the 4-byte canvas pixels.
    ctx.refused = prepare_info(width, height, 24, *ctx.limits, ctx.image);
    if (!ctx.refused.ok())
        return MNG_FALSE;
    // Caught here because an exception must not pass through libmng's C code.
    try {
        ctx.canvas.assign(std::size_t{width} * height * 4, 0);
    } catch (const std::bad_alloc&) {
        ctx.refused = failure(ImageError::OutOfMemory, "not enough memory for the image");
        return MNG_FALSE;
    }
    // The style must match the byte order read back in decode_mng: red, green, blue, alpha.
    return mng_set_canvasstyle(handle, MNG_CANVAS_RGBA8) == MNG_NOERROR ? MNG_TRUE : MNG_FALSE;
}

mng_ptr MNG_DECL canvas_line(mng_handle handle, mng_uint32 line)
{
    MngContext& ctx = context_of(handle);
    if (ctx.canvas.empty() || line >= static_cast<mng_uint32>(ctx.image.height))
        return nullptr;
    return ctx.canvas.data() + std::size_t{line} * static_cast<std::size_t>(ctx.image.width) * 4;
}

mng_bool MNG_DECL refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32)
{
    return MNG_TRUE;
}

// The clock stands still and set_timer starts nothing, so no time is spent waiting between frames;
// libmng returns to the caller when it wants a delay.
mng_uint32 MNG_DECL tick_count(mng_handle)
{
    return 0;
}

mng_bool MNG_DECL set_timer(mng_handle, mng_uint32)
{
    return MNG_TRUE;
}

struct MngCloser {
    // mng_cleanup wants the address of a handle and clears it, which here affects only the local
    // copy.
    void operator()(mng_handle handle) const { mng_cleanup(&handle); }
};

LoadStatus mng_failure(mng_handle handle)
{
    mng_int8 severity = 0;
    mng_chunkid chunk = 0;
    mng_uint32 sequence = 0;
    mng_int32 extra1 = 0;
    mng_int32 extra2 = 0;
    mng_pchar text = nullptr;
    const mng_retcode code = mng_getlasterror(handle, &severity, &chunk, &sequence, &extra1, &extra2, &text);
    std::string message = "MNG: ";
    // libmng may have no text for an error, in which case its number is shown.
    message += text != nullptr ? text : "error " + std::to_string(code);
    return failure(code == MNG_UNEXPECTEDEOF ? ImageError::Truncated : ImageError::Corrupt, message);
}

} // namespace

LoadStatus decode_mng(Source& source, RowSink& sink, const ImageLimits& limits)
{
    BlockList blocks; // declared first: freed after the handle is cleaned up
    MngContext ctx;
    ctx.source = &source;
    ctx.limits = &limits;
    std::unique_ptr<std::remove_pointer_t<mng_handle>, MngCloser> handle(
        mng_initialize(&ctx, allocate, release, MNG_NULL));
    if (!handle)
        return failure(ImageError::OutOfMemory, "not enough memory for the MNG decoder");
    mng_handle h = handle.get();
    // The callbacks must be in place before mng_readdisplay, which reads and draws through them.
    if (mng_setcb_openstream(h, open_stream) != MNG_NOERROR || mng_setcb_closestream(h, close_stream) != MNG_NOERROR ||
        mng_setcb_readdata(h, read_data) != MNG_NOERROR || mng_setcb_processheader(h, process_header) != MNG_NOERROR ||
        mng_setcb_getcanvasline(h, canvas_line) != MNG_NOERROR || mng_setcb_refresh(h, refresh) != MNG_NOERROR ||
        mng_setcb_gettickcount(h, tick_count) != MNG_NOERROR || mng_setcb_settimer(h, set_timer) != MNG_NOERROR)
        return failure(ImageError::Unsupported, "MNG: the decoder cannot be set up");

    const mng_retcode code = mng_readdisplay(h);
    // Looked at first, because libmng's own code for a stopped callback would hide the real
    // reason, such as a size limit.
    if (!ctx.refused.ok())
        return ctx.refused;
    // A request for a timer wait is a success here: the frame is drawn and an animation would now
    // pause before its next one.
    if (code != MNG_NOERROR && code != MNG_NEEDTIMERWAIT)
        return mng_failure(h);
    // Reading can end without an error and without a header that set up the canvas.
    if (ctx.canvas.empty())
        return failure(ImageError::Corrupt, "MNG: the file holds no image");

    if (auto status = begin_sink(sink, ctx.image); !status.ok())
        return status;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(ctx.image.row_bytes), 0);
    const auto width = static_cast<std::size_t>(ctx.image.width);
    for (std::int32_t y = 0; y < ctx.image.height; ++y) {
        const std::uint8_t* in = ctx.canvas.data() + static_cast<std::size_t>(y) * width * 4;
        for (std::size_t x = 0; x < width; ++x, in += 4) {
            // Swaps the canvas order to blue first and blends each colour with the pixel's own
            // alpha.
            out[3 * x] = over_white(in[2], in[3]);
            out[3 * x + 1] = over_white(in[1], in[3]);
            out[3 * x + 2] = over_white(in[0], in[3]);
        }
        // The canvas starts with the top row, while the sink numbers rows from the bottom.
        sink.row(ctx.image.height - 1 - y, out);
    }
    return {};
}

} // namespace qm::image::detail

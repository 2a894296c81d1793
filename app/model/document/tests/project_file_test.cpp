/*
 * Checks the project file format down to its bytes: what a save writes, what an open restores and
 * what is refused. A file is an object count, the object records, a layer count with 200 layer
 * records, the project settings and a version number at the very end. The tests save a drawing or
 * encode one in memory, in some cases change bytes at offsets counted from the front or from the
 * back, and read the result. Where ResetGlobals stands between writing and reading, restored
 * values must come from the file.
 */
#include "document_fixture.h"

#include "settings/layer_param_codec.h"
#include "settings/project_params_codec.h"

#include <functional>

using namespace document_test;

namespace {

// Bytes from the layer count to the end: count, 200 records, settings block, version. This part
// has a fixed size, so the layer count lies kTail bytes before the end, however many objects come
// first.
constexpr std::size_t kTail = 4 + 200 * kLayerParamSize + kProjectParamsSize + 4;

std::int32_t Int32At(const Bytes& b, std::size_t at)
{
    // Lowest byte first. The top byte is widened to unsigned before the shift, as a byte of 0x80
    // or more shifted by 24 does not fit an int. The caller makes sure that at + 3 is inside.
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

void PutInt32(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

TEST_F(DocumentTest, EveryKindOfObjectSavesAndReopensByteForByte)
{
    BuildEveryKind();
    const fs::path first = dir / "every.xj";
    const fs::path second = dir / "again.xj";
    ASSERT_TRUE(doc->OnSaveDocument(first));
    const Bytes saved = ReadBytes(first);
    ASSERT_GT(saved.size(), kTail);
    EXPECT_EQ(Int32At(saved, 0), 6);
    EXPECT_EQ(Int32At(saved, saved.size() - 4), 20130428);
    EXPECT_EQ(Int32At(saved, saved.size() - kTail), 200);

    ResetGlobals();
    ASSERT_TRUE(doc->OnOpenDocument(first));
    EXPECT_EQ(doc->Shapes().GetCount(), 6u);
    EXPECT_EQ(doc->GetPathName(), first);
    EXPECT_FALSE(doc->IsModified());
    std::vector<int> types, ids;
    for (CShape* s : doc->Shapes()) {
        types.push_back(s->GetType());
        ids.push_back(s->GetId());
        EXPECT_TRUE(s->GroupIds().empty()) << "groups are not stored";
    }
    EXPECT_EQ(types, (std::vector<int>{1, 1, 1, 2, 1, 1}));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(g_ProjectParams.LaserHeadPos, 3);
    EXPECT_EQ(g_ArrayParam.ArrayNumY, 3);
    EXPECT_EQ(g_LayerTable[0].Times, 7);
    EXPECT_EQ(g_NextArrayGroup, 5);

    ASSERT_TRUE(doc->OnSaveDocument(second));
    // Saving what was read must give the same bytes, which also covers stored fields that the
    // checks above do not name.
    EXPECT_EQ(ReadBytes(second), saved);

    // The whole Open is one step: undoing it removes every object read.
    ASSERT_TRUE(g_UndoHistory.CanUndo());
    g_UndoHistory.Undo();
    EXPECT_TRUE(doc->Shapes().IsEmpty());
}

TEST_F(DocumentTest, OldVersionFilesHoldShortRecords)
{
    AddRect(0, -10, 10, 10);
    ProjectParams params;
    Bytes bytes = EncodeProjectFile(doc->Shapes(), g_LayerTable, params);
    // The old record of a shape: count, points, types and colour only.
    Bytes old(bytes.begin(), bytes.begin() + 4 + 1 + 4 + 9 * 4 + 4);
    // The cut keeps 49 bytes: object count 4, type 1, point count 4, four points of 8 bytes with 4
    // type bytes, and colour 4. The current record goes on for 64 more; the tail is the same in
    // both versions but for the last number.
    old.insert(old.end(), bytes.end() - static_cast<std::ptrdiff_t>(kTail), bytes.end());
    PutInt32(old, old.size() - 4, PROJECT_FILE_MAGIC_OLD);

    CShapeList read;
    auto settings = std::make_unique<ProjectSettings>();
    ASSERT_TRUE(DecodeProjectFile(old, read, *settings).ok());
    ASSERT_EQ(read.GetCount(), 1u);
    EXPECT_EQ(read.GetHead()->GetPath().PointCount(), 4u);
    EXPECT_EQ(read.GetHead()->GetColor(), 0x0000FFu);
    EXPECT_EQ(settings->version, PROJECT_FILE_MAGIC_OLD);
    EXPECT_EQ(g_ProjectFileVersion, PROJECT_FILE_MAGIC) << "the version in force is put back";
    read.DeleteAll();
}

Bytes LayerBytes()
{
    Bytes b;
    qm::ByteWriter w(b);
    for (const LayerParam& layer : g_LayerTable)
        WriteLayerParam(w, layer);
    return b;
}

// One way to spoil a good file: a name for the failure message, the change made to a fresh copy,
// and the status expected.
struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
    ProjectFileStatus status;
};

TEST_F(DocumentTest, DamagedProjectFilesAreRefusedAndTheDrawingStays)
{
    BuildEveryKind();
    const fs::path good = dir / "good.xj";
    ASSERT_TRUE(doc->OnSaveDocument(good));
    const Bytes bytes = ReadBytes(good);
    const std::size_t layersAt = bytes.size() - kTail;
    const std::size_t firstRecordEnd = 4 + 1 + 4 + 9 * 4 + 68; // the rectangle

    // The drawing that must survive every refusal.
    doc->OnNewDocument();
    CShape* keep = AddRect(1, -2, 3, 4, 0x123456);
    const int keepId = keep->GetId();
    doc->SetModifiedFlag(true);
    const fs::path keepName = doc->GetPathName();
    // The file holds 3 here, so a refused open that applied its settings would show.
    g_ProjectParams.LaserHeadPos = 5;
    const Bytes layers = LayerBytes();
    const int nextId = g_NextShapeId;

    auto truncate = [](std::size_t n) { return [n](Bytes& b) { b.resize(n); }; };
    // The statuses show which check comes first. The version is read from the last 4 bytes, so a
    // file cut short ends in other bytes and gets BadVersion before its objects are judged. Edits
    // that keep the version reach later checks: with 5 objects announced, the sixth record lies
    // where the layer count is expected.
    const Damage damages[] = {
        {"empty file", truncate(0), ProjectFileStatus::TooShort},
        {"count only", truncate(4), ProjectFileStatus::TooShort},
        {"shorter than an empty project", truncate(59), ProjectFileStatus::TooShort},
        {"inside the first object", truncate(80), ProjectFileStatus::BadVersion},
        {"after the first object", truncate(firstRecordEnd), ProjectFileStatus::BadVersion},
        {"before the layer count", truncate(layersAt), ProjectFileStatus::BadVersion},
        {"inside the layer records", truncate(layersAt + 1000), ProjectFileStatus::BadVersion},
        {"without the version", truncate(bytes.size() - 4), ProjectFileStatus::BadVersion},
        {"one byte short", [](Bytes& b) { b.erase(b.end() - 5); }, ProjectFileStatus::BadLayerSection},
        {"huge object count", [](Bytes& b) { PutInt32(b, 0, 1000000000); }, ProjectFileStatus::BadObjectCount},
        {"negative object count", [](Bytes& b) { PutInt32(b, 0, -1); }, ProjectFileStatus::BadObjectCount},
        {"one object too few", [](Bytes& b) { PutInt32(b, 0, 5); }, ProjectFileStatus::BadLayerSection},
        {"layer count 201",
         [&](Bytes& b) {
             // A record of zeros goes in with the new count, so size and count agree and the count
             // itself is what gets refused. Without it, as in the next case, the section size
             // fails first.
             PutInt32(b, layersAt, 201);
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(layersAt + 4), kLayerParamSize, 0);
         },
         ProjectFileStatus::BadLayerCount},
        {"layer count 201 over 200 records", [&](Bytes& b) { PutInt32(b, layersAt, 201); },
         ProjectFileStatus::BadLayerSection},
        {"layer count 199 over 199 records",
         [&](Bytes& b) {
             PutInt32(b, layersAt, 199);
             b.erase(b.begin() + static_cast<std::ptrdiff_t>(layersAt + 4),
                     b.begin() + static_cast<std::ptrdiff_t>(layersAt + 4 + kLayerParamSize));
         },
         ProjectFileStatus::BadLayerCount},
        {"negative layer count", [&](Bytes& b) { PutInt32(b, layersAt, -1); }, ProjectFileStatus::BadLayerSection},
        {"unknown type byte", [](Bytes& b) { b[4] = 7; }, ProjectFileStatus::BadObjectType},
        {"point count past the end", [](Bytes& b) { PutInt32(b, 5, 1 << 28); }, ProjectFileStatus::BadObject},
        {"unknown version", [](Bytes& b) { PutInt32(b, b.size() - 4, 12345); }, ProjectFileStatus::BadVersion},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        Bytes damaged = bytes;
        d.apply(damaged);
        const fs::path path = dir / "damaged.xj";
        WriteBytes(path, damaged);
        EXPECT_FALSE(doc->OnOpenDocument(path));
        EXPECT_EQ(doc->LastFileResult().status, d.status);
        ASSERT_EQ(doc->Shapes().GetCount(), 1u);
        // The same pointer, not an equal shape: the list must not have been rebuilt.
        EXPECT_EQ(doc->Shapes().GetHead(), keep);
        EXPECT_EQ(keep->GetId(), keepId);
        EXPECT_EQ(doc->GetPathName(), keepName);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(g_ProjectParams.LaserHeadPos, 5);
        EXPECT_EQ(g_NextShapeId, nextId);
        EXPECT_EQ(g_NextArrayGroup, 1);
        EXPECT_TRUE(LayerBytes() == layers);
    }
    EXPECT_FALSE(doc->OnOpenDocument(dir / "missing.xj"));
    EXPECT_EQ(doc->LastFileResult().status, ProjectFileStatus::CannotOpen);
    // This file does not exist either, but the extension is checked before the path is opened.
    EXPECT_FALSE(doc->OnOpenDocument(good.string() + ".bak"));
    EXPECT_EQ(doc->LastFileResult().status, ProjectFileStatus::WrongExtension);
    EXPECT_EQ(doc->Shapes().GetCount(), 1u);
}

TEST_F(DocumentTest, LoadedLayerRecordsAreBroughtWithinTheirRanges)
{
    // Values out of range do not make a file unreadable; they come back corrected. Times 5000
    // becomes 1000, WorkMode 7 becomes cut, InUse 2 becomes 0, a step of 0 becomes positive, and
    // ArrayNumX 0 becomes 1.
    auto layers = std::make_unique<std::array<LayerParam, kLayerCount>>();
    (*layers)[3].Times = 5000;
    (*layers)[4].WorkMode = 7;
    (*layers)[5].InUse = 2;
    (*layers)[6].EngraveParam.EngraveStepLen = 0.0;
    ProjectParams params;
    params.ArrayParam.ArrayNumX = 0;
    const Bytes bytes = EncodeProjectFile(doc->Shapes(), *layers, params);

    CShapeList read;
    auto settings = std::make_unique<ProjectSettings>();
    ASSERT_TRUE(DecodeProjectFile(bytes, read, *settings).ok());
    EXPECT_EQ(settings->layers[3].Times, 1000);
    EXPECT_EQ(settings->layers[4].WorkMode, WORK_MODE_CUT);
    EXPECT_EQ(settings->layers[5].InUse, 0);
    EXPECT_GT(settings->layers[6].EngraveParam.EngraveStepLen, 0.0);
    EXPECT_EQ(settings->params.ArrayParam.ArrayNumX, 1);
}

TEST_F(DocumentTest, LoadingForAPreviewChangesNoSetting)
{
    BuildEveryKind();
    g_UserOrigin.UserOriginSet = 1;
    const fs::path path = dir / "preview.xj";
    ASSERT_TRUE(doc->OnSaveDocument(path));
    ResetGlobals();
    // Taken after the reset, so these are default settings, while the file holds a LaserHeadPos of
    // 3 and a set user origin. If the load wrote to the globals, the second snapshot would differ.
    const Bytes before = [] {
        Bytes b;
        qm::ByteWriter w(b);
        WriteProjectParams(w, g_ProjectParams);
        return b;
    }();

    CShapeList preview;
    auto settings = std::make_unique<ProjectSettings>();
    ASSERT_TRUE(LoadProjectFile(path.string(), preview, *settings).ok());
    EXPECT_EQ(preview.GetCount(), 6u);
    EXPECT_EQ(settings->params.LaserHeadPos, 3);
    EXPECT_EQ(settings->params.UserOrigin.UserOriginSet, 1);
    Bytes after;
    qm::ByteWriter w(after);
    WriteProjectParams(w, g_ProjectParams);
    EXPECT_EQ(after, before);
    // The preview holds a shape of array group 4, yet the document's next group stays 1.
    EXPECT_EQ(g_NextArrayGroup, 1);
    preview.DeleteAll();

    // A real Open applies the block, and clears the user origin.
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(g_ProjectParams.LaserHeadPos, 3);
    EXPECT_EQ(g_UserOrigin.UserOriginSet, 0);
    EXPECT_DOUBLE_EQ(g_UserOrigin.UserOriginX, 12.5);
}

} // namespace

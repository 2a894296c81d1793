// The project file (*.xj), little-endian, fields without gaps:
//   int32 object count N; N objects, each a type byte and the object's own
//   record; int32 layer-record count (200); the 200 LayerParam records; the
//   48-byte ProjectParams block; int32 version, the last four bytes.
// Files of the old version hold short shape records.
//
// Reading checks every count against the bytes there are and refuses a
// file that fails any check: nothing read is kept and no global changes.
#pragma once

#include "settings/layer_param.h"
#include "settings/project_params.h"
#include "settings/settings_globals.h"
#include "shape/record_status.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CShapeList;

enum class ProjectFileStatus {
    Ok,
    WrongExtension,  // the path does not end in ".xj"
    CannotOpen,      // the file could not be read
    CannotWrite,     // the file could not be written whole; an older file is kept
    TooShort,        // fewer bytes than an empty project has
    BadVersion,      // the last four bytes are neither version
    BadObjectCount,  // negative, or more objects than bytes remain
    BadObjectType,   // a type byte other than 1, 2 or 3
    BadObject,       // an object's record failed its checks
    BadLayerSection, // the layer records, block and version do not fill the rest exactly
    BadLayerCount,   // not exactly as many layer records as the table holds
};

struct ProjectFileResult {
    ProjectFileStatus status = ProjectFileStatus::Ok;
    std::size_t offset = 0;  // where the fault was found
    std::int32_t object = 0; // the object at fault
    RecordResult record;     // its record's own result

    bool ok() const { return status == ProjectFileStatus::Ok; }
};

// What a project file holds besides its objects; a reader applies none of it.
struct ProjectSettings {
    std::array<LayerParam, kLayerCount> layers{};
    ProjectParams params{};
    std::int32_t version = 0;
    // The largest array-copy group of the objects read, at least 1.
    int highestArrayGroup = 1;
};

// The file's bytes for the shapes in list order with these layer records
// and placement block.
std::vector<std::uint8_t> EncodeProjectFile(const CShapeList& shapes, std::span<const LayerParam> layers,
                                            const ProjectParams& params);

// Reads a whole file. On success the objects are appended to `shapes` in
// file order and `settings` holds the rest, layer records brought within
// their limits; on failure neither is touched.
ProjectFileResult DecodeProjectFile(std::span<const std::uint8_t> bytes, CShapeList& shapes,
                                    ProjectSettings& settings);

// Writes through a temporary file that replaces the target only when every
// byte was written.
ProjectFileResult SaveProjectFile(const std::string& path, const CShapeList& shapes,
                                  std::span<const LayerParam> layers, const ProjectParams& params);
ProjectFileResult LoadProjectFile(const std::string& path, CShapeList& shapes, ProjectSettings& settings);

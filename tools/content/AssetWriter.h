#pragma once
// Writes generated files under the asset root, creating folders as needed. The first
// failure is kept; later writes still run so that one report names every problem's
// first cause.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Mesh.h"
#include "content/Image.h"

namespace pl::content {

class AssetWriter {
public:
    explicit AssetWriter(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    int FilesWritten() const { return files_; }

    void Bytes(const std::string& relative, const std::vector<uint8_t>& bytes);
    // Two-space indented, keys in insertion order, arrays of plain values on one line,
    // a final newline.
    void Json(const std::string& relative, const nlohmann::ordered_json& json);
    void MeshFile(const std::string& relative, const Mesh& mesh);
    void Png(const std::string& relative, const Image& image);
    void Copy(const std::string& relative, const std::filesystem::path& source);
    // Removes a folder this generator owns, so renamed content leaves nothing stale.
    void Clear(const std::string& relative);

private:
    std::filesystem::path Prepare(const std::string& relative);
    void Fail(std::string message);

    std::filesystem::path root_;
    std::string error_;
    int files_ = 0;
};

// JSON numbers rounded to four decimals: readable files, and equal on every run.
double Round4(float value);

}  // namespace pl::content

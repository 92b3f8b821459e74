#include "content/AssetWriter.h"

#include <cmath>
#include <fstream>

namespace pl::content {

double Round4(float value) {
    const double r = std::round(double(value) * 1e4) / 1e4;
    return r == 0 ? 0.0 : r;  // no "-0.0"
}

std::filesystem::path AssetWriter::Prepare(const std::string& relative) {
    const std::filesystem::path path = root_ / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) Fail("cannot create " + path.parent_path().string() + ": " + ec.message());
    return path;
}

void AssetWriter::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
}

void AssetWriter::Bytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const auto path = Prepare(relative);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) return Fail("cannot write " + path.string());
    ++files_;
}

void AssetWriter::Json(const std::string& relative, const nlohmann::ordered_json& json) {
    const std::string text = json.dump(2) + "\n";
    Bytes(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

void AssetWriter::MeshFile(const std::string& relative, const Mesh& mesh) {
    const auto path = Prepare(relative);
    std::string error;
    if (!mesh.Save(path.string(), &error)) return Fail(error);
    ++files_;
}

void AssetWriter::Png(const std::string& relative, const Image& image) { Bytes(relative, image.EncodePng()); }

void AssetWriter::Copy(const std::string& relative, const std::filesystem::path& source) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return Fail("cannot read " + source.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bytes(relative, bytes);
}

void AssetWriter::Clear(const std::string& relative) {
    std::error_code ec;
    std::filesystem::remove_all(root_ / relative, ec);
    if (ec) Fail("cannot clear " + (root_ / relative).string() + ": " + ec.message());
}

}  // namespace pl::content

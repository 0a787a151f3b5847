#pragma once

namespace gs {

// The document type of icon documents, the only type with a definition file
// in this edition.
inline constexpr int IconDocumentType = 15;

} // namespace gs

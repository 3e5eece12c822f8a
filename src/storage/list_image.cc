// The image of a list index (see list_image.h): one format for the file and
// for an index built in memory.
//
// The file of an index is an image of it, the same bytes that a freshly
// built index holds in memory:
//
//   header (96 bytes)  magic, format, CRC of the header's rest and the meta
//                      region, byte order, flags, counts, offsets
//   meta region        the catalog stamp and the list's name, the groups
//                      (first rank, size, key), the first id of each piece
//                      of the inverse table, and the CRC of every piece
//   ids                every puzzle id in rank order, 4 or 8 bytes each
//   inverse            (id, rank) pairs by id, for finding a puzzle's rank
//
// A piece is kPiece entries of the ids or of the inverse table. An index
// read from a file reads each piece (pread) the first time it is used, into
// memory that the index keeps, and checks it against its CRC there; so a
// launch reads and checks what it shows and nothing more, and a file changed
// in place afterwards is never read again. The header and meta region are
// read and checked when the file is opened.

#include "storage/list_image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "storage/derived_files.h"

namespace qz::list_index {
namespace {

constexpr char kMagic[8] = {'q', 'z', '-', 'l', 'i', 's', 't', '\n'};
constexpr uint32_t kByteOrder = 0x01020304;
constexpr uint32_t kPiece = 1024;
constexpr uint32_t kIndexable = 1;

// ---- The image ----

struct Header {
  char magic[8];
  uint32_t format;
  uint32_t crc;  // of the header from `byte_order` on, and the meta region
  uint32_t byte_order;
  uint32_t flags;
  uint32_t count;
  uint32_t width;
  uint32_t piece;
  uint32_t group_count;
  uint32_t stamp_size;
  uint32_t name_size;
  uint64_t meta_size;
  uint64_t ids_offset;
  uint64_t inverse_offset;
  uint64_t total_size;
  uint64_t reserved[2];
};
static_assert(sizeof(Header) == 96);
constexpr size_t kCrcFrom = offsetof(Header, byte_order);

void put(std::vector<unsigned char>& out, const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  out.insert(out.end(), b, b + n);
}
template <typename T>
void put(std::vector<unsigned char>& out, T v) {
  put(out, &v, sizeof v);
}
void pad8(std::vector<unsigned char>& out) { out.resize((out.size() + 7) / 8 * 8); }

// A key as kind (0 absent, 1 integer, 2 real, 3 text), length and bytes.
void put_key(std::vector<unsigned char>& out, const Value& key) {
  if (key.is_int()) {
    put<uint8_t>(out, 1), put<uint32_t>(out, 8), put<int64_t>(out, key.as_int());
  } else if (key.is_real()) {
    put<uint8_t>(out, 2), put<uint32_t>(out, 8), put<double>(out, key.as_real());
  } else if (key.is_text()) {
    put<uint8_t>(out, 3), put<uint32_t>(out, static_cast<uint32_t>(key.as_text().size()));
    put(out, key.as_text().data(), key.as_text().size());
  } else {
    put<uint8_t>(out, 0), put<uint32_t>(out, 0);
  }
}

uint32_t id_width(const std::vector<int64_t>& ids) {
  for (int64_t id : ids)
    if (id < 0 || id > std::numeric_limits<uint32_t>::max()) return 8;
  return 4;
}

void put_id(std::vector<unsigned char>& out, int64_t id, uint32_t width) {
  if (width == 4) put<uint32_t>(out, static_cast<uint32_t>(id));
  else put<int64_t>(out, id);
}

size_t pieces(uint32_t count) { return (count + kPiece - 1) / kPiece; }

// The image of a built index; nothing when two ids are equal (not
// indexable after all).
std::optional<std::vector<unsigned char>> encode_image(Built& b, const std::string& stamp, const std::string& name) {
  std::vector<std::pair<int64_t, uint32_t>> inverse;
  inverse.reserve(b.ids.size());
  for (size_t r = 0; r < b.ids.size(); ++r) inverse.emplace_back(b.ids[r], static_cast<uint32_t>(r));
  std::sort(inverse.begin(), inverse.end());
  for (size_t k = 1; k < inverse.size(); ++k)
    if (inverse[k].first == inverse[k - 1].first) return std::nullopt;

  const auto count = static_cast<uint32_t>(b.ids.size());
  const uint32_t width = id_width(b.ids);
  std::vector<unsigned char> ids, inv;
  ids.reserve(b.ids.size() * width);
  inv.reserve(b.ids.size() * (width + 4));
  for (int64_t id : b.ids) put_id(ids, id, width);
  for (const auto& [id, rank] : inverse) put_id(inv, id, width), put<uint32_t>(inv, rank);

  std::vector<unsigned char> meta;
  put(meta, stamp.data(), stamp.size());
  put(meta, name.data(), name.size());
  for (const Group& g : b.groups) put<uint32_t>(meta, g.start), put<uint32_t>(meta, g.total), put_key(meta, g.key);
  for (size_t p = 0; p < pieces(count); ++p) put<int64_t>(meta, inverse[p * kPiece].first);
  for (size_t p = 0; p < pieces(count); ++p) {
    const size_t from = p * kPiece * width, to = std::min<size_t>(ids.size(), (p + 1) * kPiece * width);
    put<uint32_t>(meta, derived::crc32(std::span(ids).subspan(from, to - from)));
  }
  for (size_t p = 0; p < pieces(count); ++p) {
    const size_t entry = width + 4;
    const size_t from = p * kPiece * entry, to = std::min<size_t>(inv.size(), (p + 1) * kPiece * entry);
    put<uint32_t>(meta, derived::crc32(std::span(inv).subspan(from, to - from)));
  }
  pad8(meta);

  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.byte_order = kByteOrder;
  h.flags = b.indexable ? kIndexable : 0;
  h.count = count;
  h.width = width;
  h.piece = kPiece;
  h.group_count = static_cast<uint32_t>(b.groups.size());
  h.stamp_size = static_cast<uint32_t>(stamp.size());
  h.name_size = static_cast<uint32_t>(name.size());
  h.meta_size = meta.size();
  h.ids_offset = sizeof h + meta.size();
  h.inverse_offset = h.ids_offset + (ids.size() + 7) / 8 * 8;
  h.total_size = h.inverse_offset + inv.size();

  std::vector<unsigned char> out;
  out.reserve(h.total_size);
  put(out, h);
  put(out, meta.data(), meta.size());
  put(out, ids.data(), ids.size());
  pad8(out);
  put(out, inv.data(), inv.size());
  uint32_t crc = derived::crc32(std::span(out).subspan(kCrcFrom, sizeof h + meta.size() - kCrcFrom));
  std::memcpy(out.data() + offsetof(Header, crc), &crc, sizeof crc);
  return out;
}

// Reads the fixed-size values of the meta region in order.
class Reader {
 public:
  Reader(const unsigned char* p, size_t n) : p_(p), end_(p + n) {}
  bool take(void* out, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) return false;
    std::memcpy(out, p_, n);
    p_ += n;
    return true;
  }
  template <typename T>
  bool take(T& v) {
    return take(&v, sizeof v);
  }
  bool take_text(std::string& out, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) return false;
    out.assign(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return true;
  }
  bool take_key(Value& key) {
    uint8_t kind = 0;
    uint32_t size = 0;
    if (!take(kind) || !take(size)) return false;
    if (kind == 1 || kind == 2) {
      int64_t i = 0;
      double r = 0;
      if (size != 8 || !(kind == 1 ? take(i) : take(r))) return false;
      key = kind == 1 ? Value(i) : Value(r);
      return true;
    }
    std::string text;
    if (kind == 0) return size == 0 && (key = Value(), true);
    if (kind != 3 || !take_text(text, size)) return false;
    key = Value(std::move(text));
    return true;
  }

 private:
  const unsigned char* p_;
  const unsigned char* end_;
};

}  // namespace

// Parses the header and meta region of an image; nothing when anything in
// them does not check out. The caller points the index at its data.
struct Image {
  static std::shared_ptr<Index> parse(std::span<const unsigned char> head, uint64_t total, const std::string& stamp,
                                      const std::string& name, Header& h) {
    if (head.size() < sizeof h) return nullptr;
    std::memcpy(&h, head.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat || h.byte_order != kByteOrder ||
        h.total_size != total || h.meta_size > total || h.ids_offset != sizeof h + h.meta_size ||
        (h.width != 4 && h.width != 8) || h.piece == 0 || head.size() < sizeof h + h.meta_size)
      return nullptr;
    const uint64_t ids_end = h.ids_offset + uint64_t{h.count} * h.width;
    if (ids_end > h.inverse_offset || h.inverse_offset + uint64_t{h.count} * (h.width + 4) != h.total_size)
      return nullptr;
    if (derived::crc32(head.subspan(kCrcFrom, sizeof h + h.meta_size - kCrcFrom)) != h.crc) return nullptr;

    std::shared_ptr<Index> idx(new Index());
    Reader r(head.data() + sizeof h, h.meta_size);
    std::string file_stamp, file_name;
    if (!r.take_text(file_stamp, h.stamp_size) || !r.take_text(file_name, h.name_size) || file_stamp != stamp ||
        file_name != name)
      return nullptr;
    uint64_t next = 0;
    for (uint32_t g = 0; g < h.group_count; ++g) {
      Group group;
      if (!r.take(group.start) || !r.take(group.total) || !r.take_key(group.key)) return nullptr;
      if (group.start != next || group.total == 0) return nullptr;
      next += group.total;
      idx->groups_.push_back(std::move(group));
    }
    if (next != h.count) return nullptr;
    const size_t n = (h.count + h.piece - 1) / h.piece;
    idx->fences_.resize(n);
    for (int64_t& fence : idx->fences_)
      if (!r.take(fence)) return nullptr;
    idx->crcs_.resize(2 * n);
    for (uint32_t& crc : idx->crcs_)
      if (!r.take(crc)) return nullptr;
    idx->indexable_ = (h.flags & kIndexable) != 0;
    idx->count_ = h.count;
    idx->width_ = h.width;
    idx->piece_ = h.piece;
    idx->checked_ = std::make_unique<std::atomic<uint8_t>[]>(2 * n);
    return idx;
  }

  // An index over an image built here, which needs no checking.
  static std::shared_ptr<Index> built(std::vector<unsigned char> bytes, const std::string& stamp,
                                      const std::string& name) {
    Header h{};
    std::shared_ptr<Index> idx = parse(bytes, bytes.size(), stamp, name, h);
    if (!idx) return nullptr;
    idx->bytes_ = std::move(bytes);  // a moved vector keeps its buffer
    idx->ids_ = idx->bytes_.data() + h.ids_offset;
    idx->inverse_ = idx->bytes_.data() + h.inverse_offset;
    for (size_t k = 0; k < idx->crcs_.size(); ++k) idx->checked_[k].store(1, std::memory_order_relaxed);
    return idx;
  }

  // An index over an image in a file, its pieces read as they are used.
  static std::shared_ptr<Index> in_file(std::shared_ptr<const derived::ReadOnlyFile> file,
                                        const std::string& stamp, const std::string& name) {
    Header h{};
    std::vector<unsigned char> head(sizeof h);
    if (!file->read_at(0, head)) return nullptr;
    std::memcpy(&h, head.data(), sizeof h);
    if (h.meta_size > file->size()) return nullptr;
    head.resize(sizeof h + h.meta_size);
    if (!file->read_at(0, head)) return nullptr;
    std::shared_ptr<Index> idx = parse(head, file->size(), stamp, name, h);
    if (!idx) return nullptr;
    // Not zeroed: a piece is written by its read before anything reads it.
    idx->loaded_.reset(new unsigned char[h.total_size - h.ids_offset]);
    idx->ids_ = idx->loaded_.get();
    idx->inverse_ = idx->loaded_.get() + (h.inverse_offset - h.ids_offset);
    idx->file_ids_offset_ = h.ids_offset;
    idx->file_inverse_offset_ = h.inverse_offset;
    idx->file_ = std::move(file);
    return idx;
  }
};

Index::~Index() = default;

size_t Index::group_of(uint32_t rank) const {
  auto it = std::upper_bound(groups_.begin(), groups_.end(), rank,
                             [](uint32_t r, const Group& g) { return r < g.start; });
  return static_cast<size_t>(it - groups_.begin()) - 1;
}

int64_t Index::read_id(const unsigned char* at) const {
  if (width_ == 4) {
    uint32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
  }
  int64_t v = 0;
  std::memcpy(&v, at, 8);
  return v;
}

void Index::check_piece(size_t piece, bool inverse) const {
  const size_t slot = inverse ? fences_.size() + piece : piece;
  if (checked_[slot].load(std::memory_order_acquire) != 0) return;
  std::lock_guard<std::mutex> lock(load_);
  if (checked_[slot].load(std::memory_order_relaxed) != 0) return;
  const size_t entry = inverse ? width_ + 4 : width_;
  const size_t first = piece * piece_;
  const size_t entries = std::min<size_t>(count_ - first, piece_);
  unsigned char* at = loaded_.get() + (inverse ? file_inverse_offset_ - file_ids_offset_ : 0) + first * entry;
  const uint64_t offset = (inverse ? file_inverse_offset_ : file_ids_offset_) + first * entry;
  if (!file_ || !file_->read_at(offset, {at, entries * entry})) throw Damaged{};
  if (derived::crc32({at, entries * entry}) != crcs_[slot]) throw Damaged{};
  checked_[slot].store(1, std::memory_order_release);
}

int64_t Index::id_at(uint32_t rank) const {
  check_piece(rank / piece_, false);
  return read_id(ids_ + size_t{rank} * width_);
}

std::optional<uint32_t> Index::rank_of(int64_t id) const {
  if (fences_.empty() || id < fences_.front()) return std::nullopt;
  const size_t piece = static_cast<size_t>(std::upper_bound(fences_.begin(), fences_.end(), id) - fences_.begin()) - 1;
  check_piece(piece, true);
  const size_t entry = width_ + 4;
  size_t lo = piece * piece_, hi = std::min<size_t>(count_, lo + piece_);
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const int64_t at = read_id(inverse_ + mid * entry);
    if (at == id) {
      uint32_t rank = 0;
      std::memcpy(&rank, inverse_ + mid * entry + width_, 4);
      return rank;
    }
    if (at < id) lo = mid + 1;
    else hi = mid;
  }
  return std::nullopt;
}

void Index::ranks_of(std::span<const int64_t> sorted_ids, std::vector<std::optional<uint32_t>>& out) const {
  out.assign(sorted_ids.size(), std::nullopt);
  const size_t entry = width_ + 4;
  size_t piece = 0, at = 0;
  for (size_t k = 0; k < sorted_ids.size(); ++k) {
    const int64_t id = sorted_ids[k];
    if (fences_.empty() || id < fences_.front()) continue;
    while (piece + 1 < fences_.size() && fences_[piece + 1] <= id) ++piece;
    at = std::max(at, piece * piece_);
    check_piece(piece, true);
    const size_t end = std::min<size_t>(count_, (piece + 1) * piece_);
    // Ids come in order, so the search goes on from the last match.
    size_t lo = at, hi = end;
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (read_id(inverse_ + mid * entry) < id) lo = mid + 1;
      else hi = mid;
    }
    at = lo;
    if (lo < end && read_id(inverse_ + lo * entry) == id) {
      uint32_t rank = 0;
      std::memcpy(&rank, inverse_ + lo * entry + width_, 4);
      out[k] = rank;
    }
  }
}

std::optional<std::vector<unsigned char>> encode(Built& b, const std::string& stamp, const std::string& name) {
  return encode_image(b, stamp, name);
}

std::shared_ptr<Index> index_built(std::vector<unsigned char> bytes, const std::string& stamp, const std::string& name) {
  return Image::built(std::move(bytes), stamp, name);
}

std::shared_ptr<Index> index_in_file(std::shared_ptr<const derived::ReadOnlyFile> file, const std::string& stamp,
                                     const std::string& name) {
  return Image::in_file(std::move(file), stamp, name);
}

}  // namespace qz::list_index

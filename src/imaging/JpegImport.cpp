#include "imaging/JpegImport.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
// jerror.h names the warning of a file that ends early.
#include <jerror.h>

#include <csetjmp>
#include <cstdio>
#include <string>

#include "base/Error.h"
#include "base/FileIO.h"
#include "base/Messages.h"
#include "imaging/BmpCodec.h"

namespace rzk {
namespace {

// What the decoder may allocate for one picture (progressive files keep every coefficient).
constexpr long kMaxDecoderMemory = 1L << 30;

// libjpeg reports a fatal error by calling error_exit, which must not return: we jump back to the decode
// function, which then destroys the decoder and reports the message.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  char first_warning[JMSG_LENGTH_MAX];
  bool cut_short;
};

void ExitWithError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings (damaged data the decoder steps over) are kept for the caller instead of going to stderr: the
// first one in the decoder's words, and whether the data ended early; libjpeg counts them.
void KeepWarning(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (cinfo->err->num_warnings == 0) (*cinfo->err->format_message)(cinfo, errors->first_warning);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) errors->cut_short = true;
  ++cinfo->err->num_warnings;
}

std::uint8_t Multiply(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// The decoder and its error manager live in the caller's frame: what the decode function changes after setjmp
// must not be a local of that function, or it would be indeterminate after the jump back.
struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
};

// Runs the decoder over `bytes` into `picture`. Returns false with the decoder's message on a fatal error.
// No C++ object with a destructor lives in this frame, so the jump back skips nothing.
bool RunDecoder(Decoder* decoder, const std::string_view bytes, Bitmap* picture, char* message,
                std::size_t message_size) {
  jpeg_decompress_struct& cinfo = decoder->cinfo;
  ErrorManager& errors = decoder->errors;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ExitWithError;
  errors.base.emit_message = KeepWarning;
  errors.message[0] = '\0';
  errors.first_warning[0] = '\0';
  errors.cut_short = false;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::snprintf(message, message_size, "%s", errors.message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);

  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > Bitmap::kMaxSide ||
      cinfo.image_height > Bitmap::kMaxSide ||
      std::int64_t{cinfo.image_width} * cinfo.image_height > Bitmap::kMaxPixels) {
    std::snprintf(message, message_size, "the picture is too large (%u x %u)", cinfo.image_width, cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  try {
    *picture = Bitmap(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  } catch (const std::exception& e) {
    std::snprintf(message, message_size, "%s", e.what());
    jpeg_destroy_decompress(&cinfo);
    return false;
  }

  // Adobe writes CMYK inverted (0 is full ink); files without its marker store plain values.
  const bool inverted = cinfo.saw_Adobe_marker;
  JSAMPARRAY cmyk_row =
      cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.output_width * 4, 1)
           : nullptr;
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint8_t* out = picture->ScanLine24(static_cast<int>(cinfo.output_scanline));
    if (!cmyk) {
      JSAMPROW row = out;
      jpeg_read_scanlines(&cinfo, &row, 1);
      continue;
    }
    jpeg_read_scanlines(&cinfo, cmyk_row, 1);
    const std::uint8_t* in = cmyk_row[0];
    for (JDIMENSION x = 0; x < cinfo.output_width; ++x, in += 4, out += 3) {
      unsigned c = in[0], m = in[1], y = in[2], k = in[3];
      if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      out[0] = Multiply(y, k);
      out[1] = Multiply(m, k);
      out[2] = Multiply(c, k);
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

Bitmap DecodeJpeg(std::string_view bytes, JpegDamage* damage) {
  Bitmap picture;
  Decoder decoder{};
  char message[JMSG_LENGTH_MAX + 64];
  if (!RunDecoder(&decoder, bytes, &picture, message, sizeof message))
    throw Error(std::string("JPEG error: ") + message);
  if (damage) {
    damage->warnings = static_cast<int>(decoder.errors.base.num_warnings);
    damage->cut_short = decoder.errors.cut_short;
    damage->first_message = decoder.errors.first_warning;
  }
  return picture;
}

std::string JpegDamageText(const JpegDamage& damage, const std::string& file_name) {
  if (!damage.Any()) return "";
  if (damage.cut_short) return Tr("Файл JPEG \"%1\" оборван: недостающая часть рисунка серая", {file_name});
  return Tr("Файл JPEG \"%1\" повреждён (%2, мест: %3): рисунок прочитан, как его смог прочесть декодер",
            {file_name, damage.first_message, std::to_string(damage.warnings)});
}

std::string JpegBmpName(const std::string& jpeg_name) {
  const std::size_t separator = jpeg_name.find_last_of("\\/:");
  const std::size_t dot = jpeg_name.rfind('.');
  const bool has_extension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
  return (has_extension ? jpeg_name.substr(0, dot) : jpeg_name) + "fromJPEG.bmp";
}

std::string JpegToBmpFile(const std::string& name, JpegDamage* damage) {
  const Bitmap picture = DecodeJpeg(ReadWholeFile(name, FileKind::kJpeg), damage);
  const std::string bmp_name = JpegBmpName(name);
  WriteBmpFile(bmp_name, picture);
  return bmp_name;
}

}  // namespace rzk

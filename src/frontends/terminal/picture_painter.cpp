#include "picture_painter.h"

#include <chafa.h>

#include <algorithm>

#include "frontends/render.h"

extern char** environ;

namespace platform::terminal {
namespace {

constexpr int kVgaWidth = 320, kVgaHeight = 200;
// When the terminal tells its cell size in pixels neither through the
// window size nor in answer to the reports: a typical monospace cell, a
// little narrower than 1:2 (xfce4-terminal's default font draws 3:7).
constexpr int kDefaultCellWidth = 9, kDefaultCellHeight = 20;

void AppendPosition(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

void CellPixels(const TerminalSize& size, int& width, int& height) {
  width = kDefaultCellWidth;
  height = kDefaultCellHeight;
  if (size.pixel_width > 0 && size.pixel_height > 0) {
    width = std::max(1, size.pixel_width / size.columns);
    height = std::max(1, size.pixel_height / size.rows);
  }
}

}  // namespace

PictureCaps DetectPictureCaps() {
  PictureCaps caps;
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environ);
  caps.sixel = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS);
  caps.kitty = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
  caps.truecolour = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT);
  caps.colours256 = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256);
  chafa_term_info_unref(info);
  return caps;
}

PictureMode ChoosePictureMode(TerminalPictures choice, const PictureCaps& caps) {
  switch (choice) {
    case TerminalPictures::Sixel:
      return PictureMode::Sixel;
    case TerminalPictures::Kitty:
      return PictureMode::Kitty;
    case TerminalPictures::Symbols:
      return PictureMode::Symbols;
    case TerminalPictures::Auto:
      break;
  }
  if (caps.kitty) return PictureMode::Kitty;
  if (caps.sixel) return PictureMode::Sixel;
  return PictureMode::Symbols;
}

PictureBox FitPicture(const TerminalSize& size, PictureMode mode) {
  int cell_width = 0, cell_height = 0;
  CellPixels(size, cell_width, cell_height);
  // A sixel image that reaches the last line would scroll the screen.
  int rows = mode == PictureMode::Sixel ? std::max(1, size.rows - 1) : size.rows;
  PictureBox box;
  box.rows = rows;
  box.columns = rows * 4 * cell_height / (3 * cell_width);
  if (box.columns > size.columns) {
    box.columns = size.columns;
    box.rows = std::max(1, box.columns * 3 * cell_width / (4 * cell_height));
  }
  box.columns = std::max(1, box.columns);
  box.top = (rows - box.rows) / 2;
  box.left = (size.columns - box.columns) / 2;
  return box;
}

PicturePainter::PicturePainter(PictureMode mode, const PictureCaps& caps)
    : mode_(mode), caps_(caps), rgb_(kVgaWidth * kVgaHeight * 3, '\0') {
  ChafaTermDb* db = chafa_term_db_get_default();
  term_info_ = chafa_term_db_detect(db, environ);
  // A mode the user chose may be one the environment did not reveal.
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
  chafa_term_info_supplement(term_info_, fallback);
  chafa_term_info_unref(fallback);
}

PicturePainter::~PicturePainter() {
  if (canvas_ != nullptr) chafa_canvas_unref(canvas_);
  chafa_term_info_unref(term_info_);
}

void PicturePainter::Resize(const TerminalSize& size) {
  size_ = size;
  box_ = FitPicture(size, mode_);
  if (canvas_ != nullptr) chafa_canvas_unref(canvas_);
  canvas_ = nullptr;
  fresh_ = true;
}

void PicturePainter::MakeCanvas() {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, box_.columns, box_.rows);
  int cell_width = 0, cell_height = 0;
  CellPixels(size_, cell_width, cell_height);
  if (mode_ == PictureMode::Kitty) {
    // kitty scales an image into the cells it is given: sending about the
    // 320x200 pixels there are is enough, and far less than screen size.
    cell_width = std::max(1, (kVgaWidth + box_.columns - 1) / box_.columns);
    cell_height = std::max(1, (kVgaHeight + box_.rows - 1) / box_.rows);
  }
  chafa_canvas_config_set_cell_geometry(config, cell_width, cell_height);
  switch (mode_) {
    case PictureMode::Sixel:
      chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
      break;
    case PictureMode::Kitty:
      chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
      break;
    case PictureMode::Symbols: {
      chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
      ChafaSymbolMap* symbols = chafa_symbol_map_new();
      ChafaSymbolTags shapes = caps_.ascii_only ? CHAFA_SYMBOL_TAG_ASCII : CHAFA_SYMBOL_TAG_BLOCK;
      chafa_symbol_map_add_by_tags(symbols,
                                   static_cast<ChafaSymbolTags>(shapes | CHAFA_SYMBOL_TAG_SPACE));
      chafa_canvas_config_set_symbol_map(config, symbols);
      chafa_symbol_map_unref(symbols);
      break;
    }
  }
  ChafaCanvasMode colours =
      caps_.terminal_colours < 16 ? CHAFA_CANVAS_MODE_INDEXED_8 : CHAFA_CANVAS_MODE_INDEXED_16;
  if (mode_ != PictureMode::Symbols || caps_.truecolour) {
    colours = CHAFA_CANVAS_MODE_TRUECOLOR;
  } else if (caps_.colours256 && caps_.terminal_colours >= 256) {
    colours = CHAFA_CANVAS_MODE_INDEXED_240;  // the 16 themed colours are not to be trusted
  }
  chafa_canvas_config_set_canvas_mode(config, colours);
  chafa_canvas_config_set_work_factor(config, 0.3f);  // fades want speed more than detail
  canvas_ = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
}

void PicturePainter::Render(const uint8_t* pixels, const uint8_t* dac, std::string& out) {
  if (canvas_ == nullptr) MakeCanvas();
  if (fresh_) {
    out += "\x1b[0;40m\x1b[H\x1b[2J";  // black around the picture
    fresh_ = false;
  }
  uint8_t palette[256][3];
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) palette[i][c] = Dac6To8(dac[i * 3 + c] & 0x3F);
  }
  for (int i = 0; i < kVgaWidth * kVgaHeight; ++i) {
    std::copy_n(palette[pixels[i]], 3, &rgb_[i * 3]);
  }
  chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGB8,
                               reinterpret_cast<const guint8*>(rgb_.data()), kVgaWidth, kVgaHeight,
                               kVgaWidth * 3);
  GString* printed = chafa_canvas_print(canvas_, term_info_);
  std::string_view text(printed->str, printed->len);
  if (mode_ == PictureMode::Symbols) {
    // Each row is placed on its own: the rows chafa prints are separated by
    // bare line feeds, which do not return to the first column here.
    int row = 0;
    while (!text.empty() && row < box_.rows) {
      size_t end = text.find('\n');
      AppendPosition(out, box_.top + row, box_.left);
      out += text.substr(0, end);
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
      ++row;
    }
  } else {
    if (mode_ == PictureMode::Kitty) out += "\x1b_Ga=d\x1b\\";  // the last frame goes
    AppendPosition(out, box_.top, box_.left);
    out += text;
  }
  out += "\x1b[0m";
  g_string_free(printed, TRUE);
}

void PicturePainter::Leave(std::string& out) {
  if (mode_ == PictureMode::Kitty) out += "\x1b_Ga=d\x1b\\";
  out += "\x1b[0m\x1b[H\x1b[2J";
  fresh_ = true;
}

}  // namespace platform::terminal

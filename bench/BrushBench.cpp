// The brush on a 4000 x 3000 picture: one dab of the editor and the view's redraw of what it changed, which is
// what the window does for every mouse move while painting. The whole-picture variant redraws the picture
// for every dab, as the view did before it redrew only the dab's square.
#include <benchmark/benchmark.h>

#include "form/ImageEditorTab.h"
#include "form/PictureRaster.h"

namespace {

using rzk::ImageEditorTab;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

rzk::Bitmap Photo() {
  rzk::Bitmap b(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* p = b.ScanLine24(y);
    for (int x = 0; x < kWidth; ++x, p += 3) {
      p[0] = static_cast<std::uint8_t>(x / 16);
      p[1] = static_cast<std::uint8_t>(y / 12);
      p[2] = static_cast<std::uint8_t>((x + y) / 28);
    }
  }
  return b;
}

// The editor with the picture, a 16-pixel brush, the button down (the stroke's step recorded) and the view
// drawn once; `zoom` presses "+Zoom" that often, so the view scales.
void StartStroke(ImageEditorTab& editor, rzk::PictureRaster& raster, int zoom) {
  editor.SetPicture(Photo());
  for (int i = 0; i < zoom; ++i) editor.ZoomViewIn();
  editor.EditM.Set(true);
  editor.TakeEditMode();
  editor.ChooseBrushColour(rzk::RGBToColor(200, 30, 40));
  editor.BrushS.Set("16");
  editor.ImagePoleMouseDown(100, 100);
  raster.Refresh(editor);
}

// `whole`: the view draws the whole picture again for every dab.
void Paint(benchmark::State& state, bool whole) {
  rzk::TextLines memo1;
  ImageEditorTab editor(memo1);
  rzk::PictureRaster raster;
  StartStroke(editor, raster, static_cast<int>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    ++step;
    editor.ImagePoleMouseMove(100 + (step * 7) % 3700, 100 + (step * 3) % 2700, rzk::clBlack);
    rzk::PictureRaster fresh;
    benchmark::DoNotOptimize((whole ? fresh : raster).Refresh(editor));
  }
}

void BM_BrushDab(benchmark::State& state) { Paint(state, false); }
BENCHMARK(BM_BrushDab)->ArgName("zoom")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BrushDabRedrawingThePicture(benchmark::State& state) { Paint(state, true); }
BENCHMARK(BM_BrushDabRedrawingThePicture)->ArgName("zoom")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The button going down and up once: the first dab of a stroke, which keeps the tiles it reaches for the
// stroke's undo step, and the end of the stroke, which records the rectangle painted.
void BM_BrushStrokeOfOneDab(benchmark::State& state) {
  rzk::TextLines memo1;
  ImageEditorTab editor(memo1);
  rzk::PictureRaster raster;
  StartStroke(editor, raster, 0);
  editor.ImagePoleMouseUp();
  int step = 0;
  for (auto _ : state) {
    ++step;
    editor.ImagePoleMouseDown(100 + (step * 7) % 3700, 100 + (step * 3) % 2700);
    editor.ImagePoleMouseUp();
    benchmark::DoNotOptimize(raster.Refresh(editor));
  }
}
BENCHMARK(BM_BrushStrokeOfOneDab)->Unit(benchmark::kMillisecond);

}  // namespace

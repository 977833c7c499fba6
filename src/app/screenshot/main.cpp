// The README's picture: the demonstration laid on the simulated machine, drawn on the offscreen platform, the
// window's project tab beside the picture the mosaic was made from.
//
// Usage: rzk_screenshot OUT.png [PROFILE.ini]
// The demo profile of the checkout is the default; the run uses no pulse wait, so it takes a second or two.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "form/FormModel.h"
#include "imaging/Bitmap.h"
#include "session/DemoJob.h"

namespace {

QImage ToQImage(const rzk::Bitmap& picture) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const rzk::TColor c = picture.Pixel(x, y);
      image.setPixel(x, y, qRgb(rzk::GetRValue(c), rzk::GetGValue(c), rzk::GetBValue(c)));
    }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rzk_screenshot OUT.png [PROFILE.ini]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    const std::string out = argv[1];
    const std::string profile = argc > 2 ? argv[2] : rzk::FindDemoProfile();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rzk-screenshot-" + std::to_string(getpid()));
    rzk::FormModel form;
    rzk::app::TForm1 window(form);
    rzk::app::StartRequest request;
    request.profile_path = QString::fromStdString(profile);
    request.demo_dir = QString::fromStdString(dir.string());
    if (!rzk::app::FormCreate(form, &window, request)) return 1;
    window.resize(1000, 660);
    window.show();
    window.PageControl1()->setCurrentIndex(5);
    form.Settings.TimeSleep.Set("-1");
    form.run.StartRun();
    while (form.run.RunActive() || form.run.Progress.Read().done == 0)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    // A few refreshes of the view and the bar after the last tile.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 700) QApplication::processEvents(QEventLoop::AllEvents, 20);
    const QImage shot = window.grab().toImage();

    // The picture the project was made from, enlarged by whole pixels, at the height of the window.
    const QImage picture = ToQImage(*form.colours.ImageFire());
    const int scale = std::max(1, (shot.height() - 40) / std::max(1, picture.height()) / 2);
    const QImage enlarged = picture.scaled(picture.width() * scale, picture.height() * scale);
    QImage sheet(shot.width() + enlarged.width() + 40, shot.height(), QImage::Format_RGB32);
    sheet.fill(QColor(250, 250, 250));
    QPainter painter(&sheet);
    painter.drawImage(0, 0, shot);
    painter.drawText(shot.width() + 20, 30, "Картинка мозаики:");
    painter.drawImage(shot.width() + 20, 40, enlarged);
    painter.end();
    std::filesystem::remove_all(dir);
    if (!sheet.save(QString::fromStdString(out))) {
      std::fprintf(stderr, "cannot write %s\n", out.c_str());
      return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

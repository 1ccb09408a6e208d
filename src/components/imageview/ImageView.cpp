#include "ImageView.h"

#include "SystemError.h"

#include <QPainter>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

ImageView::~ImageView() = default;

void ImageView::SetFileName(const QString& quotedPath) {
    QString path = quotedPath;
    if (path.size() >= 2 && path.startsWith('"') && path.endsWith('"'))
        path = path.mid(1, path.size() - 2);
    m_fileName = path;
    update();
}

void ImageView::SetRotation(int16_t degrees) {
    m_rotation = degrees;
    update();
}

void ImageView::SetZoom(int32_t percent) {
    m_zoom = percent;
    update();
}

void ImageView::SetFitMode(int16_t mode) {
    m_fitMode = mode;
    update();
}

void ImageView::Refresh() {
    update();
}

void ImageView::SaveImage() {
    throw SystemError(ErrorNumber::PathFileAccess, "Saving images is not available yet.", "ImageView");
}

void ImageView::CloseImage() {
    m_fileName.clear();
    update();
}

void ImageView::SetScannerEnabled(int32_t value) {
    m_scannerEnabled = 0;
    (void)value;
}

int32_t ImageView::ScannerEnabled() const {
    return m_scannerEnabled;
}

void ImageView::AcquireImage() {}
void ImageView::SelectScanner() {}
void ImageView::EndScannerSelection() {}
void ImageView::PrintSetup() {}
void ImageView::PrintImage() {}

bool ImageView::HasImage() const {
    return false;
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
}

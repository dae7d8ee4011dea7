#include "ui/frmStartUp.h"

#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/Track.h"
#include "core/db/Session.h"
#include "ui/HelpViewer.h"

namespace korvane {

frmStartUp::frmStartUp(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      menuBar(new QMenuBar(this)),
      fraTracks(new QGroupBox(QStringLiteral("Available Tracks"), this)),
      cmdGo(new QPushButton(QStringLiteral("Load Program!"), this)),
      session_(session) {
  setObjectName(QStringLiteral("frmStartUp"));
  setWindowTitle(QStringLiteral("Select Track") + QStringLiteral(" for Korvane ") +
                 QString::number(kVersionMajor) + QStringLiteral(".") +
                 QString::number(kVersionMinor) + QStringLiteral(" to open..."));

  menuBar->setObjectName(QStringLiteral("menuBar"));
  QAction* help = menuBar->addAction(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  connect(help, &QAction::triggered, this, [this] {
    HelpViewer::showTopic(this, session_.paths.helpFolder(), QStringLiteral("Starting Up.htm"));
  });

  fraTracks->setObjectName(QStringLiteral("fraTracks"));
  auto* tracks = new QVBoxLayout(fraTracks);
  for (size_t i = 0; i < optTrack.size(); ++i) {
    optTrack[i] = new QRadioButton(QString::fromStdString(kTracks[i].name()), fraTracks);
    optTrack[i]->setObjectName(QStringLiteral("optTrack%1").arg(i));
    tracks->addWidget(optTrack[i]);
  }
  optTrack[0]->setChecked(true);

  cmdGo->setObjectName(QStringLiteral("cmdGo"));
  cmdGo->setDefault(true);
  connect(cmdGo, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addWidget(fraTracks);
  layout->addWidget(cmdGo);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Wide enough for the caption to show whole in the title bar.
  fraTracks->setMinimumWidth(340);
  cmdGo->setMinimumHeight(32);
}

void frmStartUp::done(int result) {
  // The close box, Escape and the button all end here.
  setChosenTrack();
  QDialog::done(result);
}

void frmStartUp::setChosenTrack() {
  for (size_t i = 0; i < optTrack.size(); ++i) {
    if (optTrack[i]->isChecked()) {
      session_.selectTrack(kTracks[i]);
      return;
    }
  }
}

}  // namespace korvane

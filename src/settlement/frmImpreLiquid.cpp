/*
 * Runs the print window for settlements, from the choice of a year's base to the generated
 * documents. The fields of the entry frame feed lookups as they change, and
 * CompruebaYSeleccionaPuertas gathers them with m_anno into one key and fills m_seleccion.
 * CalculaYLista then works from m_seleccion and the chosen model, so a successful check has to
 * come before a run. The window moves between mode "P", where the key is typed, and "M", where the
 * model is picked. On PostgreSQL a base is a year in a list; otherwise it is a file in the folder
 * shown in DirList.
 */
#include "settlement/frmImpreLiquid.h"

#include "core/FunSemaforo.h"
#include "settlement/TablasImpreLiquid.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/FunFechas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/EleccionModelo.h"
#include "layouts/FunConfImpre.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "schema/AbreBaseLiqDeFin.h"
#include "settlement/FunImpreFraHono.h"
#include "settlement/FunImprePreLiq.h"
#include "settlement/FunLiquid.h"
#include "shell/CampoFecha.h"
#include "shell/FunVentanas.h"
#include "shell/PanelProceso.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

frmImpreLiquid::frmImpreLiquid(QWidget* parent)
    : VentanaImpresion(parent)
{
    setObjectName(QStringLiteral("frmImpreLiquid"));
    m_listado = kListadoRelGtos;
    // The widgets have to exist and be connected before the lines below write to them, since those
    // writes already fire the change handlers.
    construye();
    ColocaFormulario(this, 2);
    m_cargaCorrecta = AbreComodosListado();
    txtFeDoc->setText(QStringLiteral("__/__/____"));
    // On the server the years' bases are schemas: the choice lists the years, no folder.
    m_servidor = Estado().sesion && Estado().sesion->motor() == Motor::PostgreSQL;
    DirList->setVisible(!m_servidor);
    // Setting the folder fires cambioCarpeta, which reads m_servidor and clears lblNameNewBase[1].
    // That is why m_servidor is settled before this line and the label is written after it.
    DirList->setText(RaizEjerciciosLiquid() + Estado().EjerDeTrabajo);
    lblNameNewBase[1]->setText(m_servidor ? nombreEjercicio(Estado().EjerDeTrabajo)
                                          : QDir(DirList->text()).filePath(FicheroBaseLiquid()));
    lblNameNewBase[0]->setText(lblNameNewBase[1]->text());
    m_anno = Estado().EjerDeTrabajo;
    setWindowTitle(QStringLiteral("Impresión de Liquidaciones"));
    // The fields are still empty, so no change signal has filled their labels. The direct calls
    // put up the initial texts.
    cambioFinca();
    cambioPropietario(0);
    cambioPropietario(1);
}

frmImpreLiquid::~frmImpreLiquid() = default;

void frmImpreLiquid::construye()
{
    const auto etiqueta = [](QWidget* padre, const char* nombre) {
        auto* l = new QLabel(padre);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    const auto campo = [this](QWidget* padre, const char* nombre, int largo, const QString& ayuda) {
        auto* c = new QLineEdit(padre);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setMaxLength(largo);
        c->setToolTip(ayuda);
        // The filter brings the field's events to eventFilter, which hands them to filtraCampo.
        // DirList is built without it and keeps the plain behaviour of a line edit.
        c->installEventFilter(this);
        return c;
    };

    frameBuscaBase = new QGroupBox(this);
    frameBuscaBase->setObjectName(QStringLiteral("frameBuscaBase"));
    auto* gb = new QVBoxLayout(frameBuscaBase);
    DirList = new QLineEdit(frameBuscaBase);
    DirList->setObjectName(QStringLiteral("DirList"));
    DirList->setToolTip(QStringLiteral("Selecciona Directorio"));
    FileList = new QListWidget(frameBuscaBase);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setToolTip(QStringLiteral("Seleccionar Base de Datos"));
    lblNameNewBase[1] = etiqueta(frameBuscaBase, "lblNameNewBase1");
    cmdSigue = new QPushButton(QStringLiteral("&Seguir"), frameBuscaBase);
    cmdSigue->setObjectName(QStringLiteral("cmdSigue"));
    cmdSigue->setToolTip(QStringLiteral("Confirma Nombre Base Seleccionada"));
    gb->addWidget(DirList);
    gb->addWidget(FileList);
    gb->addWidget(lblNameNewBase[1]);
    gb->addWidget(cmdSigue);
    connect(DirList, &QLineEdit::textChanged, this, &frmImpreLiquid::cambioCarpeta);
    connect(FileList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* it) {
        // The current item is null when the list is left without a selection, as can happen when
        // cambioCarpeta empties it. The labels then stay as they are.
        if (!it)
            return;
        // On the server the caption itself serves as the base's name; with files the label shows
        // the full path, folder and file joined. Both labels carry the same text, one in each
        // frame.
        lblNameNewBase[1]->setText(m_servidor ? it->text() : QDir(DirList->text()).filePath(it->text()));
        lblNameNewBase[0]->setText(lblNameNewBase[1]->text());
        cmdSigue->setFocus();
    });
    connect(cmdSigue, &QPushButton::clicked, this, [this] {
        // A refused choice leaves the selection frame open, so the user can pick again without
        // losing the list.
        if (EligeBaseLiquidaciones())
            ocultaEleccionBase(frameBuscaBase, frameInicial);
    });

    frameInicial = new QGroupBox(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* gi = new QGridLayout(frameInicial);
    txtCdFin = campo(frameInicial, "txtCdFin", 3, QStringLiteral("Codigo de la Finca"));
    lblTxFin = etiqueta(frameInicial, "lblTxFin");
    lblNdCols = etiqueta(frameInicial, "lblNdCols");
    gi->addWidget(new QLabel(QStringLiteral(" Cód. Finca"), frameInicial), 0, 0);
    gi->addWidget(txtCdFin, 0, 1);
    gi->addWidget(lblTxFin, 0, 2);
    gi->addWidget(lblNdCols, 0, 3);
    gi->addWidget(new QLabel(QStringLiteral("Columnas"), frameInicial), 0, 4);
    txtTipLiq = campo(frameInicial, "txtTipLiq", 1, QStringLiteral("Numero de la Liquidacion"));
    lblTipLiq = etiqueta(frameInicial, "lblTipLiq");
    lblNdLiq = etiqueta(frameInicial, "lblNdLiq");
    gi->addWidget(new QLabel(QStringLiteral(" Tipo Liquid"), frameInicial), 1, 0);
    gi->addWidget(txtTipLiq, 1, 1);
    gi->addWidget(lblTipLiq, 1, 2);
    gi->addWidget(lblNdLiq, 1, 3);
    txtFeDoc = campo(frameInicial, "txtFeDoc", 10, QStringLiteral("Fecha del Asiento"));
    gi->addWidget(new QLabel(QStringLiteral(" Fecha Liq."), frameInicial), 2, 0);
    gi->addWidget(txtFeDoc, 2, 1);
    txtCdPro[0] = campo(frameInicial, "txtCdPro0", 3, QStringLiteral("Código de la Parcela"));
    txtCdPro[1] = campo(frameInicial, "txtCdPro1", 3, QStringLiteral("Código Propietario Final"));
    lblTxPro[0] = etiqueta(frameInicial, "lblTxPro0");
    lblTxPro[1] = etiqueta(frameInicial, "lblTxPro1");
    gi->addWidget(new QLabel(QStringLiteral(" Desde Prop"), frameInicial), 3, 0);
    gi->addWidget(txtCdPro[0], 3, 1);
    gi->addWidget(lblTxPro[0], 3, 2, 1, 3);
    gi->addWidget(new QLabel(QStringLiteral(" Hasta Prop"), frameInicial), 4, 0);
    gi->addWidget(txtCdPro[1], 4, 1);
    gi->addWidget(lblTxPro[1], 4, 2, 1, 3);
    auto* orden = new QGroupBox(QStringLiteral("Ordenadas por ..."), frameInicial);
    auto* ho = new QHBoxLayout(orden);
    const char* ordenes[4] = { "Puerta", "Propietario", "Correspondencia", "Otra Direcc" };
    for (int i = 0; i < 4; ++i) {
        opcOrden[i] = new QRadioButton(QString::fromUtf8(ordenes[i]), orden);
        opcOrden[i]->setObjectName(QStringLiteral("opcOrden%1").arg(i));
        ho->addWidget(opcOrden[i]);
    }
    gi->addWidget(orden, 5, 0, 1, 5);
    auto* tipoListado = new QGroupBox(QStringLiteral(" Imprimir en  "), frameInicial);
    tipoListado->setObjectName(QStringLiteral("frameTipoListado"));
    auto* ht = new QHBoxLayout(tipoListado);
    const char* tipos[2] = { "Columnas", "Relación" };
    for (int i = 0; i < 2; ++i) {
        opcTipoListado[i] = new QRadioButton(QString::fromUtf8(tipos[i]), tipoListado);
        opcTipoListado[i]->setObjectName(QStringLiteral("opcTipoListado%1").arg(i));
        ht->addWidget(opcTipoListado[i]);
    }
    opcTipoListado[1]->setChecked(true);
    // Settlements go out only as the relation.
    connect(opcTipoListado[0], &QRadioButton::toggled, this, [this](bool si) {
        // Checking the second button unchecks this one, as the two exclude each other. That second
        // toggle arrives with si false and ends the chain.
        if (si)
            opcTipoListado[1]->setChecked(true);
    });
    gi->addWidget(tipoListado, 6, 0, 1, 3);
    cmdCambiaBase = new QPushButton(QStringLiteral("Cambiar Base"), frameInicial);
    cmdCambiaBase->setObjectName(QStringLiteral("cmdCambiaBase"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // this one while the user is elsewhere in the window.
    cmdCambiaBase->setAutoDefault(false);
    lblNameNewBase[0] = etiqueta(frameInicial, "lblNameNewBase0");
    gi->addWidget(cmdCambiaBase, 7, 0);
    gi->addWidget(lblNameNewBase[0], 7, 1, 1, 4);
    connect(cmdCambiaBase, &QPushButton::clicked, this, &frmImpreLiquid::cambiaBase);
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmImpreLiquid::cambioFinca);
    connect(txtTipLiq, &QLineEdit::textChanged, this, &frmImpreLiquid::cambioTipo);
    for (int i = 0; i < 2; ++i)
        connect(txtCdPro[i], &QLineEdit::textChanged, this, [this, i] { cambioPropietario(i); });
    // The stored settlement is looked up by date as well, so a new date must refresh its number.
    // cambioTipo comes second in order to read the text as cambioFecha leaves it, and nothing runs
    // while m_enCambioFecha is up.
    connect(txtFeDoc, &QLineEdit::textChanged, this, [this] {
        if (m_enCambioFecha)
            return;
        cambioFecha(txtFeDoc);
        cambioTipo();
    });

    QFrame* botones = creaColumnaBotones(QStringLiteral("Sigue iniciando el proceso de Impresión de la Factura"), false);
    creaNormas();
    creaMarcoImpresion(QStringLiteral("Modelo "), QStringLiteral("Predeterminar Modelo XX"), true);
    cmdPredetermina->setToolTip(QStringLiteral("Confirma los Criterios e inicia la Busqueda"));
    creaProceso();
    frameImpresion->hide();
    colocaImpresion({ frameBuscaBase, frameInicial }, botones);
    // Both frames were handed to the same layout; only the entry frame stays in view until
    // cambiaBase swaps them.
    frameBuscaBase->hide();
}

// Opened from the settlement window, it starts at the choice of base and the entry mode is not
// prepared here. Otherwise it goes straight to entry in mode "P".
void frmImpreLiquid::alActivar()
{
    if (LlamadoDeLiquid)
        cambiaBase();
    else
        PreparaPantallaImpre(QStringLiteral("P"));
}

// Clears the order options for a new entry. If none is ticked afterwards,
// CompruebaYSeleccionaPuertas leaves c.orden at the default of ClaveImpreLiquid, and the check
// decides on that value.
void frmImpreLiquid::alPrepararEntrada()
{
    for (QRadioButton* o : opcOrden)
        DesmarcaOpcion(o);
}

QWidget* frmImpreLiquid::campoInicial() const
{
    return txtCdFin;
}

QWidget* frmImpreLiquid::marcoEntrada() const
{
    return frameInicial;
}

std::optional<QStringList> frmImpreLiquid::modelosListado() const
{
    // Settlements share this model lookup with the preliquidations; the fixed listing name selects
    // the models of the relation.
    return ModelosImprePreLiq(kListadoRelGtos);
}

void frmImpreLiquid::sinModelos()
{
    // The warning comes first, then the window falls back to entry, because mode "M" has nothing
    // to offer without a model.
    AvisaSinModelos(kListadoRelGtos);
    PreparaPantallaImpre(QStringLiteral("P"));
}

// The model frame is reached only with a checked and confirmed m_seleccion. On a refusal the mode
// stays unchanged and the focus is already on the field to correct.
void frmImpreLiquid::continua()
{
    if (CompruebaYSeleccionaPuertas())
        PreparaPantallaImpre(QStringLiteral("M"));
}

// Rebuilds the list and then looks for the base in use, ignoring case. Selecting it fires the item
// handler, which fills both name labels and moves the focus to cmdSigue, so the user can confirm
// at once. If it is not in the list, nothing is selected and lblNameNewBase[1] stays blank.
void frmImpreLiquid::cambiaBase()
{
    muestraEleccionBase(frameBuscaBase, frameInicial);
    cambioCarpeta();
    const QList<QListWidgetItem*> propia = FileList->findItems(
        m_servidor ? nombreEjercicio(m_anno) : FicheroBaseLiquid(), Qt::MatchFixedString);
    if (!propia.isEmpty())
        FileList->setCurrentItem(propia.first());
}

// Builds the caption of a year, for instance "Liquidaciones del Ejercicio 24" for "24". cambiaBase
// searches the list by this same text, so items and search must both get it from here.
QString frmImpreLiquid::nombreEjercicio(const QString& yy)
{
    return QStringLiteral("Liquidaciones del Ejercicio ") + yy;
}

// Refills the list for the current folder or, on the server, with the years that have settlements.
// It runs on each edit of DirList, so a half-typed folder is looked up too. The name in the
// selection frame is cleared first because it belonged to the old list.
void frmImpreLiquid::cambioCarpeta()
{
    lblNameNewBase[1]->clear();
    FileList->clear();
    if (!m_servidor) {
        FileList->addItems(FicherosBaseLiquid(DirList->text()));
        return;
    }
    for (const QString& yy : EjerciciosConLiquidaciones()) {
        // Given the list as parent, the item adds itself to it. The bare year goes into UserRole,
        // from where EligeBaseLiquidaciones takes it without having to cut it out of the caption.
        auto* it = new QListWidgetItem(nombreEjercicio(yy), FileList);
        it->setData(Qt::UserRole, yy);
    }
}

// Hands folder and file to the free function of the same name, which checks them and returns the
// year in anno. With no item selected the file name goes in empty. m_anno is replaced only on
// success, so a failed choice keeps the year that was in use.
bool frmImpreLiquid::EligeBaseLiquidaciones()
{
    QListWidgetItem* it = FileList->currentItem();
    QString anno;
    // On the server an item is a year: its folder in the layout the check reads.
    const bool elegida = m_servidor
        ? velmor::EligeBaseLiquidaciones(
            RaizEjerciciosLiquid() + (it ? it->data(Qt::UserRole).toString() : QString()),
            it ? FicheroBaseLiquid() : QString(), anno)
        : velmor::EligeBaseLiquidaciones(DirList->text(), it ? it->text() : QString(), anno);
    if (!elegida)
        return false;
    m_anno = anno;
    return true;
}

// Looks up the property as its code is typed, with a partial code treated like a complete one. A
// valid date in its row also overwrites the date field and sets the type to "O", and both changes
// fire cambioTipo. Code that fills in the whole key must therefore set the property first and the
// type and date after it.
void frmImpreLiquid::cambioFinca()
{
    const QString cdFin = txtCdFin->text();
    lblNdCols->setText(QStringLiteral("X"));
    if (cdFin.isEmpty()) {
        lblTxFin->setText(QStringLiteral("Inidicar Código Finca"));
        return;
    }
    std::optional<QVariantList> fila;
    // A failed query and a missing row end the same way: the error state is cleared and the label
    // says the property does not exist. Type and date keep their values.
    if (!LeeColumnasFechaFinca(cdFin, fila) || !fila) {
        LimpiaErr();
        lblTxFin->setText(QStringLiteral("Finca ") + cdFin + QStringLiteral(" INEXISTENTE"));
        lblNormas->setText(lblTxFin->text());
        return;
    }
    // A null column count shows as blank, which differs from 0 and from the "X" that stands while
    // no property has been found.
    lblNdCols->setText(fila->value(0).isNull() ? QString() : QString::number(fila->value(0).toInt()));
    if (const QDate f = FechaDe(fila->value(1)); f.isValid()) {
        txtFeDoc->setText(f.toString(QStringLiteral("dd/MM/yyyy")));
        txtTipLiq->setText(QStringLiteral("O"));
    }
    const Base& dalvex = Estado().ConexionDalVex;
    // The title comes from the property's client account, whose code is built from the clients'
    // ledger and the property code. fila is reused here, so the column count and date have to be
    // read from it before this call. A missing account and a null title each get a text of their
    // own.
    if (!fincas::PrimeraFila(dalvex,
            QStringLiteral("SELECT TxCt FROM ") + dalvex.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
            { CodigoCuentaFinca(Mayores().MayorClientes, cdFin) }, fila)
        || !fila) {
        LimpiaErr();
        lblTxFin->setText(QStringLiteral("Desaparecida Cuenta Cliente Finca ") + cdFin);
    } else if (fila->value(0).isNull()) {
        lblTxFin->setText(QStringLiteral("Cuenta Cliente Finca ") + cdFin + QStringLiteral(" con valor NULO"));
    } else {
        lblTxFin->setText(fila->value(0).toString());
    }
    lblNormas->setText(lblTxFin->text());
}

// Shows the number of the stored settlement that matches property, type and date exactly. Without
// a valid date or a property the conditions stop before the query, so half-typed keys cost no
// database access. No match, or a failed query, clears the number and leaves just the text for the
// type.
void frmImpreLiquid::cambioTipo()
{
    const QString tipo = txtTipLiq->text();
    const auto fecha = LeeFecha(txtFeDoc->text());
    std::optional<QVariantList> fila;
    const Base& liq = Estado().DaoBaseLiqDeFin;
    if (fecha && !txtCdFin->text().isEmpty()
        && fincas::PrimeraFila(liq,
            QStringLiteral("SELECT NdLiq FROM ") + liq.tabla(QStringLiteral("DtsGrals"))
                + QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?"),
            { txtCdFin->text(), tipo, *fecha }, fila)
        && fila) {
        lblNdLiq->setText(fila->value(0).toString().trimmed());
        lblTipLiq->setText(TextoTipoLiquid(tipo.left(1), true));
        return;
    }
    LimpiaErr();
    lblNdLiq->clear();
    lblTipLiq->setText(TextoTipoLiquid(tipo, false));
}

void frmImpreLiquid::cambioPropietario(int i)
{
    // The first owner is copied into the last, which looks itself up.
    if (i == 0)
        txtCdPro[1]->setText(txtCdPro[0]->text());
    // With no text returned, both labels keep what they had. The property code takes part in the
    // lookup, yet a change of property does not call this method; entraCampo repeats the lookup
    // when an owner field is entered.
    if (const auto t = TextoPropietarioImpreLiquid(i, txtCdFin->text(), txtCdPro[i]->text())) {
        lblTxPro[i]->setText(*t);
        lblNormas->setText(*t);
    }
}

// Movements by date, from the property or an owner field: the date chosen goes into
// the date field.
void frmImpreLiquid::busca()
{
    // Empty means the focus last entered a field without search. The three other values all lead
    // to the same search by date.
    if (m_busca.isEmpty())
        return;
    // A cancelled search returns no date and leaves the field alone. A chosen one goes through
    // textChanged and so refreshes the settlement number.
    if (const auto f = BuscaFechaMovimientoImpreLiquid(txtFeDoc->text()))
        txtFeDoc->setText(f->toString(QStringLiteral("dd/MM/yyyy")));
    txtFeDoc->setFocus();
}

// Collects the fields into a key and lets the free function check it and fill m_seleccion. An
// empty message means accepted; otherwise the message is shown and the focus goes to the field it
// concerns. The user must then confirm the selection, and declining returns to the property code.
bool frmImpreLiquid::CompruebaYSeleccionaPuertas()
{
    ClaveImpreLiquid c;
    for (int i = 0; i < 4; ++i)
        if (opcOrden[i]->isChecked())
            c.orden = i;
    c.cdFin = txtCdFin->text();
    c.tipo = txtTipLiq->text();
    c.fecha = txtFeDoc->text();
    c.desde = txtCdPro[0]->text();
    c.hasta = txtCdPro[1]->text();
    c.annoBase = m_anno;
    PunteroEspera(true);
    const RechazoImpreLiquid r = velmor::CompruebaYSeleccionaPuertas(c, m_seleccion);
    // The pointer is restored before a message box can open, so the user doesn't answer it under
    // the hourglass.
    PunteroEspera(false);
    if (!r.mensaje.isEmpty()) {
        AvisoImpresion(r.mensaje, r.despues);
        // A rejection that names none of the four fields tested here lands on the property code.
        QLineEdit* foco = r.campo == CampoImpreLiquid::TipLiq ? txtTipLiq
            : r.campo == CampoImpreLiquid::FeDoc             ? txtFeDoc
            : r.campo == CampoImpreLiquid::CdPro0            ? txtCdPro[0]
            : r.campo == CampoImpreLiquid::CdPro1            ? txtCdPro[1]
                                                             : txtCdFin;
        foco->setFocus();
        return false;
    }
    if (!ConfirmaImpreLiquid(m_seleccion)) {
        txtCdFin->setFocus();
        return false;
    }
    return true;
}

void frmImpreLiquid::CalculaYLista()
{
    // One run at a time; the bar starts at 0 under the hourglass.
    PunteroEspera(true);
    if (!empiezaGeneracion(QStringLiteral("Confecciona Listado de la Liquidación"))) {
        // A refused start must undo the hourglass itself, since it leaves before the common
        // ending.
        PunteroEspera(false);
        return;
    }
    // The run talks to the window only through these callbacks: whether to go on, the title, the
    // progress bar, the pointer and the return to entry. Its result is kept in m_resumen for
    // whoever asks through resumen().
    m_resumen = ListaRelacionGastos(
        m_seleccion, cmbModelo->currentText(), true, [this](bool cede) { return sigueGenerando(cede); },
        [this](const QString& titulo, bool documento) {
            lblNormas->setText(titulo);
            // Shown at once: the building of the work tables yields nothing.
            if (!documento)
                sigueGenerando(true);
        },
        [this](int v) { HScroll1->setValue(v); },
        // The hourglass while an e-mailed document is made; the default pointer after
        // each document.
        [](bool espera) { espera ? PunteroEspera(true) : PunteroNormal(); },
        // Each paper document puts the window back in its entry state.
        [this] { PreparaPantallaImpre(QStringLiteral("P")); });
    terminaGeneracion();
    PunteroEspera(false);
    // Repeated here because the callback above covers paper documents only; a run that just queued
    // e-mails also has to end in entry mode.
    PreparaPantallaImpre(QStringLiteral("P"));
}

bool frmImpreLiquid::eventFilter(QObject* o, QEvent* e)
{
    // The order of the tests matters: the button and the model list have their own handling, and
    // what remains must be a line edit to reach filtraCampo. DirList is left out because
    // teclaCampo would treat it as one of the key fields.
    if (o == cmdConfigLista)
        return VentanaImpresion::eventFilter(o, e);
    if (o == cmbModelo)
        return teclaModelo(e);
    auto* c = qobject_cast<QLineEdit*>(o);
    if (!c || c == DirList)
        return QDialog::eventFilter(o, e);
    return filtraCampo(c, e, txtFeDoc);
}

void frmImpreLiquid::entraCampo(QLineEdit* c)
{
    m_busca = c == txtCdFin ? QStringLiteral("CdFin")
        : c == txtCdPro[0]  ? QStringLiteral("CdPro0")
        : c == txtCdPro[1]  ? QStringLiteral("CdPro1")
                            : QString();
    // The button follows the focus, enabled only for the property and the two owner fields.
    cmdBusca->setEnabled(!m_busca.isEmpty());
    if (c == txtCdFin)
        lblNormas->setText(QStringLiteral("Indicar Código de la Finca"));
    else if (c == txtTipLiq)
        lblNormas->setText(QStringLiteral("Indicar Tipo de Liquidación a Liquidar"));
    else if (c == txtFeDoc) {
        FormateaFechaAlEntrar(c);
        lblNormas->setText(QStringLiteral("Indicar Fecha en la que se realizó la Factura de Honorarios"));
    }
    EntraCampo(c);
    // The property may have changed since the owner was last looked up, so entering the field
    // repeats it. For the first owner this also copies it into the last again, so a different last
    // owner has to be typed after leaving the first.
    if (c == txtCdPro[0])
        cambioPropietario(0);
    else if (c == txtCdPro[1])
        cambioPropietario(1);
}

// Returning true swallows the key and false lets the field handle it. Enter walks through
// property, type, date, first and last owner and then to cmdCasiLista. Escape works in two steps:
// the first undoes what was typed, the second, with the text unchanged, moves to a button.
bool frmImpreLiquid::teclaCampo(QLineEdit* c, QKeyEvent* k)
{
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        QWidget* siguiente = c == txtCdFin ? static_cast<QWidget*>(txtTipLiq)
            : c == txtTipLiq               ? static_cast<QWidget*>(txtFeDoc)
            : c == txtFeDoc                ? static_cast<QWidget*>(txtCdPro[0])
            : c == txtCdPro[0]             ? static_cast<QWidget*>(txtCdPro[1])
                                           : static_cast<QWidget*>(cmdCasiLista);
        siguiente->setFocus();
        return true;
    }
    const QString entrada = c->property(kEntradaCampo).toString();
    if (k->key() == Qt::Key_Escape) {
        if (c == txtFeDoc) {
            // The date typed stays, entered again.
            if (EscapeCampo(c, entrada, cmdSalir, false))
                entraCampo(c);
        } else if (c->text() != entrada) {
            // Restoring the text fires the lookups again, so the labels go back along with it.
            c->setText(entrada);
            entraCampo(c);
        } else if (c == txtCdPro[0] || c == txtCdPro[1]) {
            cmdSalir->setFocus();
        } else {
            (cmdUndo->isEnabled() ? cmdUndo : cmdSalir)->setFocus();
        }
        return true;
    }
    if (c == txtFeDoc)
        return TeclaFecha(c, k, entrada);
    // Keys that type no character go on to the field, which keeps its usual editing.
    const std::optional<QChar> tecla = CaracterTecleado(k);
    if (!tecla)
        return false;
    const QChar ch = *tecla;
    if (c == txtTipLiq) {
        const QChar m = ch.toUpper();
        // Only E, O and D are accepted, in either case: "o" enters as "O". A filled field takes a
        // new letter only over a selection, which insert replaces.
        if ((m != u'E' && m != u'O' && m != u'D') || (!c->text().isEmpty() && !c->hasSelectedText()))
            return true;
        c->insert(QString(m));
        return true;
    }
    if (c == txtCdPro[0] || c == txtCdPro[1]) {
        // With "012" fully selected, typing "a" leaves "A"; with nothing selected the field is
        // full at three characters and the key is dropped.
        const bool todo = c->hasSelectedText() && c->selectedText() == c->text();
        if (todo || c->text().size() < c->maxLength())
            c->insert(QString(ch.toUpper()));
        return true;
    }
    // Only the property code gets this far: digits pass to the field and other characters are
    // swallowed.
    return !(ch >= u'0' && ch <= u'9');
}

// Opens the window modally with the key of a settlement already filled in. The flag must be set
// before exec, because alActivar reads it to start at the base choice. The property goes first,
// since cambioFinca may write a date and type of its own, which the next two lines then replace.
void AbreImpreLiquidDeLiquid(const QString& cdFin, const QString& tipo, const QString& fecha)
{
    frmImpreLiquid v(QApplication::activeWindow());
    v.LlamadoDeLiquid = true;
    v.txtCdFin->setText(cdFin);
    v.txtTipLiq->setText(tipo);
    v.txtFeDoc->setText(fecha);
    v.txtCdPro[0]->clear();
    v.txtCdPro[1]->clear();
    v.exec();
}

} // namespace velmor

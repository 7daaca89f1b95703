/*
 * Edits towns keyed by country, province and postal code. Several towns may share those three
 * codes, so the record being edited is followed by its number, RecnoMunicipio: above 0 a stored
 * town, 0 a new one, -1 none chosen. Completing the postal code looks the towns up and selects
 * Modifica or Nuevo, or opens the search when there are several. Enter or a click on an option
 * then opens the values, and graba saves by record number. CargandoDatos, VieneDeBusca and
 * OpcionPorPrograma keep changes made by the program from being handled as the user's.
 */
#include "masters/frmMunicipiosAdo.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "masters/CajasFicha.h"
#include "schema/AbreBaseVelmor.h"
#include "shell/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace velmor
{

namespace
{

// The name by which objetivoDeValor announces the zone box and busca recognises it.
const QString kObjetivoZona = QStringLiteral("CdZona");

} // namespace

frmMunicipiosAdo::frmMunicipiosAdo(QWidget* parent)
    : MantenimientoMaestro(
        QStringLiteral("frmMunicipiosAdo"), QStringLiteral("Mantenimiento Fichero MUNICIPIOS"), parent)
{
    // Read once, before the layout: it decides the height, which boxes take part, and what is
    // checked and saved.
    m_conZonas = HayTblZonas();
    // The values frame ends 250 twips below its last box: the zone, or without zones the name.
    const int altoDatos = (m_conZonas ? 1080 : 300) + 315 + 250;
    disena(7800, 1750, altoDatos);
    // The window ends 200 twips below the values frame: the five action buttons stand in a
    // column of their own beside the side buttons.
    const int alto = 60 + 1750 + 100 + altoDatos + 200;
    // The column starts at 8920 twips and ends at 9620, which makes the window 9770 wide.
    const int xBotones = 120 + 7800 + 150 + 700 + 150;
    frameBotones->setGeometry(RectTwips(this, xBotones, 60, 700, alto - 120));
    // The tops run from 120 to 2280 in steps of 540, so the last button ends at 2780. Without
    // zones the frame is 2855 high, which leaves little room for a larger step.
    int y = 120;
    for (QPushButton* b : { cmdMod, cmdNew, cmdUndo, cmdGraba, cmdAnula }) {
        b->setGeometry(RectTwips(this, 100, y, 500, 500));
        y += 540;
    }
    setFixedSize(TwipsAPixeles(this, xBotones + 700 + 150), TwipsAPixeles(this, alto, true));
    const char* const etiquetas[] = { "Código del Pais", "Código Provincia", "Código Municipio" };
    const int longitudes[] = { 3, 3, 5 };
    QLabel** rotulos[] = { &lblTxPais, &lblTxProvi, &lblTxMuni };
    for (int i = 0; i < 3; ++i) {
        const int y = 300 + i * 400;
        Etiqueta(frameCodigo, QString::fromUtf8(etiquetas[i]), sitio(200, y + 30, 1600, 285));
        anadeCodigo(sitio(1850, y, 800, 315), longitudes[i]);
        *rotulos[i] = new QLabel(frameCodigo);
        (*rotulos[i])->setGeometry(sitio(2750, y + 30, 4900, 285));
    }
    lblTxPais->setObjectName(QStringLiteral("lblTxPais"));
    lblTxProvi->setObjectName(QStringLiteral("lblTxProvi"));
    lblTxMuni->setObjectName(QStringLiteral("lblTxMuni"));
    auto* grupo = new QButtonGroup(this);
    const char* const opciones[] = { "Modifica", "Nuevo", "Busca" };
    for (int i = 0; i < 3; ++i) {
        opcModNew[i] = new QRadioButton(QString::fromUtf8(opciones[i]), frameCodigo);
        opcModNew[i]->setObjectName(QStringLiteral("opcModNew_%1").arg(i));
        opcModNew[i]->setGeometry(sitio(1850 + i * 1700, 1330, 1500, 285));
        grupo->addButton(opcModNew[i], i);
        connect(opcModNew[i], &QRadioButton::clicked, this, [this, i] { clickOpcion(i); });
    }
    // An exclusive group would not let its chosen button be switched off, and limpiaOpciones has
    // to leave none chosen. clickOpcion therefore clears the other two itself.
    grupo->setExclusive(false);

    txtTxMuni = anadeCajaValor(QStringLiteral("Descripción"), sitio(120, 330, 1400, 285), "txtTxMuni",
        sitio(1600, 300, 6000, 315), 50);
    chkReExpedicion = new QCheckBox(QStringLiteral("ReExpedicion"), frameDatos1);
    chkReExpedicion->setObjectName(QStringLiteral("chkReExpedicion"));
    // The third state stands for a question not answered yet.
    chkReExpedicion->setTristate(true);
    chkReExpedicion->setGeometry(sitio(120, 720, 1700, 315));
    lblReExpedicion = new QLabel(frameDatos1);
    lblReExpedicion->setObjectName(QStringLiteral("lblReExpedicion"));
    lblReExpedicion->setGeometry(sitio(1900, 750, 4000, 285));
    auto* l3 = new QLabel(QStringLiteral("Código Zona"), frameDatos1);
    l3->setGeometry(sitio(120, 1110, 1400, 285));
    txtCdZona = new QLineEdit(frameDatos1);
    txtCdZona->setObjectName(QStringLiteral("txtCdZona"));
    txtCdZona->setToolTip(QStringLiteral("Código de la Zona"));
    txtCdZona->setGeometry(sitio(1600, 1080, 500, 315));
    txtCdZona->setMaxLength(2);
    lblTxZona = new QLabel(frameDatos1);
    lblTxZona->setObjectName(QStringLiteral("lblTxZona"));
    lblTxZona->setGeometry(sitio(2200, 1110, 5400, 285));
    // Without zones these boxes still exist, hidden and not registered as values, so the code that
    // clears them needs no test for null.
    if (m_conZonas) {
        anadeValor(chkReExpedicion);
        anadeValor(txtCdZona);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*> { chkReExpedicion, lblReExpedicion, l3, txtCdZona, lblTxZona })
            w->hide();
    }
    connect(chkReExpedicion, &QCheckBox::stateChanged, this, &frmMunicipiosAdo::cambioReExpedicion);
    // The zone's name follows every change of the text, loads included.
    connect(txtCdZona, &QLineEdit::textChanged, this, [this] { lblTxZona->setText(TextoZona(txtCdZona->text())); });
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        if (cmdGraba->isEnabled())
            cmdGraba_Click();
    });
    carga(1);
    // The prompts of the empty boxes.
    CargandoDatos = true;
    // With the boxes empty, buscaCodigo just writes its prompts and clears the values.
    for (int i = 1; i <= 3; ++i)
        buscaCodigo(i);
    CargandoDatos = false;
    RecnoMunicipio = 0;
    // A box that was empty all along sends no textChanged, so its label is filled by hand.
    lblTxZona->setText(TextoZona(QString()));
    cambioReExpedicion();
}

FichaTabla frmMunicipiosAdo::ficha() const
{
    return { Estado().ConexionVelmor, QStringLiteral("Municipios"),
        { QStringLiteral("CdPais"), QStringLiteral("CdProvi"), QStringLiteral("CdMuni") },
        { QStringLiteral("TxMuni") } };
}

QList<Dependencia> frmMunicipiosAdo::dependencias() const
{
    return DependenciasMunicipio(texto(1), texto(2), m_conZonas ? txtCdZona->text() : QString());
}

// A null means unanswered. ControlaMunicipio receives it as such, while valoresAGrabar turns it
// into false.
QVariant frmMunicipiosAdo::reExpedicion() const
{
    switch (chkReExpedicion->checkState()) {
    case Qt::Checked:
        return true;
    case Qt::Unchecked:
        return false;
    default:
        return QVariant();
    }
}

QVariantList frmMunicipiosAdo::valoresAGrabar() const
{
    // The record number is not filled in, as graba passes it separately. ValoresMunicipio also
    // builds m_mostrado, so the old and new values stand in the same order.
    Municipio m;
    m.cdPais = texto(1);
    m.cdProvi = texto(2);
    m.cdMuni = texto(3);
    m.txMuni = txtTxMuni->text();
    m.reExpedicion = m_conZonas ? reExpedicion().toBool() : false;
    // An empty text, not a null.
    m.cdZona = m_conZonas ? txtCdZona->text() : QStringLiteral("");
    return ValoresMunicipio(m);
}

// Empty because the three codes may match several towns: muestraMunicipio fills the boxes once one
// is known.
void frmMunicipiosAdo::muestraValores(const std::optional<QVariantList>&) { }

void frmMunicipiosAdo::limpiaOpciones()
{
    for (QRadioButton* o : opcModNew)
        o->setChecked(false);
}

// The flag is down again on return. A caller that needs it up for longer must raise it afterwards,
// as buscaMunicipio does.
void frmMunicipiosAdo::seleccionaOpcion(int i)
{
    OpcionPorPrograma = true;
    limpiaOpciones();
    opcModNew[i]->setChecked(true);
    OpcionPorPrograma = false;
}

void frmMunicipiosAdo::limpiaValoresMunicipio()
{
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    txtTxMuni->clear();
    txtCdZona->clear();
    // A new town starts with the question unanswered, not with a "no".
    chkReExpedicion->setCheckState(Qt::PartiallyChecked);
    CargandoDatos = antes;
    m_mostrado.reset();
}

// Sets RecnoMunicipio and m_mostrado together: graba needs the record number and the values shown
// to belong to the same town.
void frmMunicipiosAdo::muestraMunicipio(const Municipio& m)
{
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    RecnoMunicipio = m.recno;
    txtTxMuni->setText(m.txMuni);
    if (m_conZonas) {
        // A null in the record shows as unchecked, not as unanswered.
        chkReExpedicion->setCheckState(m.reExpedicion.toBool() ? Qt::Checked : Qt::Unchecked);
        txtCdZona->setText(m.cdZona.isNull() ? QString() : m.cdZona.toString());
    } else {
        chkReExpedicion->setCheckState(Qt::PartiallyChecked);
        txtCdZona->clear();
    }
    CargandoDatos = antes;
    m_mostrado = ValoresMunicipio(m);
}

// Codes 1 and 2 just refresh their names. Code 3 looks the towns up: none selects Nuevo, one is
// shown under Modifica, and several open the search.
void frmMunicipiosAdo::buscaCodigo(int i)
{
    limpiaOpciones();
    if (i == 1) {
        lblTxPais->setText(texto(1).isEmpty() ? QStringLiteral("Indicar Código del Pais") : NombrePais(texto(1)));
        return;
    }
    if (i == 2) {
        lblTxProvi->setText(texto(2).isEmpty() ? QStringLiteral("Indicar Código de la Provincia")
                                               : NombreProvincia(texto(1), texto(2)));
        return;
    }
    const QString cp = texto(3);
    if (cp.size() != 5) {
        // A part-typed code, say 4 characters of the 5, drops the town chosen before, so that
        // Modifica cannot open it.
        if (!cp.isEmpty())
            RecnoMunicipio = -1;
        lblTxMuni->setText(QStringLiteral("Indicar Código Postal con 5 Posiciones"));
        limpiaValoresMunicipio();
        return;
    }
    // buscaMunicipio is writing the codes itself. Another look-up here would find a shared code
    // again and open the search a second time.
    if (VieneDeBusca)
        return;
    const QList<Municipio> ms = MunicipiosDeCodigo(texto(1), texto(2), cp);
    if (ms.isEmpty()) {
        RecnoMunicipio = 0;
        seleccionaOpcion(1);
        lblTxMuni->setText(QStringLiteral("Indicar Nombre del Municipio"));
        limpiaValoresMunicipio();
    } else if (ms.size() == 1) {
        seleccionaOpcion(0);
        muestraMunicipio(ms.first());
        lblTxMuni->setText(ms.first().txMuni);
    } else {
        seleccionaOpcion(0);
        lblTxMuni->setText(QStringLiteral("Código Postal Compartido"));
        buscaMunicipio();
    }
}

void frmMunicipiosAdo::entraCodigo(int i)
{
    // Right after a town search the options stay.
    if (OpcionPorPrograma)
        OpcionPorPrograma = false;
    else
        limpiaOpciones();
    // Remembered because clicking the Busca option comes after leaving the box, and the search
    // needs to know which code was meant.
    m_ultimoCodigo = i;
    MantenimientoFichero::entraCodigo(i);
}

void frmMunicipiosAdo::enterEnCodigo(int i)
{
    if (i < 3) {
        ponFoco(txtCodRgtro(i + 1));
        return;
    }
    // The order matters. Modifica without a chosen town (RecnoMunicipio at 0 or -1) falls through
    // to the last branch, where the look-up runs again. After a cancelled search no option is
    // chosen either, so Enter on a full code asks again in the same way.
    if (opcModNew[0]->isChecked() && RecnoMunicipio > 0)
        iniciaModificacion();
    else if (opcModNew[1]->isChecked())
        iniciaAlta();
    else if (texto(3).size() != 5)
        MuestraMensaje(QStringLiteral("Completar Código del Municipio"), vbInformation);
    else if (opcModNew[2]->isChecked())
        buscaEnCodigo(3);
    else
        cambioCodigo(3);
}

void frmMunicipiosAdo::clickOpcion(int i)
{
    if (OpcionPorPrograma)
        return;
    // A click leaves only that option chosen.
    for (int j = 0; j < 3; ++j)
        if (j != i)
            opcModNew[j]->setChecked(false);
    // In a group that is not exclusive, a click on the option already chosen switches it off, so
    // it is switched on again here.
    opcModNew[i]->setChecked(true);
    if (i == 2) {
        buscaEnCodigo(m_ultimoCodigo);
        return;
    }
    if (const auto a = ControlaClaveMunicipio(texto(1), texto(2), texto(3))) {
        MuestraAviso(*a);
        ponFoco(txtCodRgtro(a->foco));
        return;
    }
    // Allowed for a postal code that already has towns: this is how another town comes to share
    // it, since the look-up by itself selects Modifica there.
    if (i == 1) {
        iniciaAlta();
        return;
    }
    if (MunicipiosDeCodigo(texto(1), texto(2), texto(3)).isEmpty()) {
        MuestraMensaje(QStringLiteral("Imposible Modificar Municipio todavia Inexistente"), vbInformation);
        return;
    }
    // No town chosen among those of a shared code: the look-up asks again.
    if (RecnoMunicipio <= 0) {
        ponFoco(txtCodRgtro(3));
        cambioCodigo(3);
        return;
    }
    iniciaModificacion();
}

// Needs RecnoMunicipio above 0, which both callers test first.
void frmMunicipiosAdo::iniciaModificacion()
{
    cmdAnula->setEnabled(true);
    EntraEnValores();
}

void frmMunicipiosAdo::iniciaAlta()
{
    cmdAnula->setEnabled(false);
    // 0 makes graba treat the town as new and pass no earlier values. Left at the former number,
    // saving would aim at the town shown before.
    RecnoMunicipio = 0;
    limpiaValoresMunicipio();
    EntraEnValores();
}

bool frmMunicipiosAdo::DatosCorrectos()
{
    // The trimmed codes go back into their boxes first, because the check below and valoresAGrabar
    // both read them from there.
    for (int i = 1; i <= 3; ++i)
        if (const QString t = texto(i).trimmed(); t != texto(i))
            rellena(txtCodRgtro(i), t);
    const auto a = ControlaMunicipio(
        texto(1), texto(2), texto(3), txtTxMuni->text(), m_conZonas, reExpedicion(), txtCdZona->text());
    if (!a)
        return true;
    MuestraAviso(*a);
    // A foco of 2 is the check box, 3 the zone, and any other number the name.
    ponFoco(a->foco == 2 ? static_cast<QWidget*>(chkReExpedicion) : a->foco == 3 ? txtCdZona : txtTxMuni);
    return false;
}

// The three codes cannot tell towns of a shared code apart, so the record number selects the one
// to save. The values shown at the look-up go along for a stored town, and none for a new one.
ResultadoGraba frmMunicipiosAdo::graba()
{
    return GrabaFichaPorRecno(Estado().ConexionVelmor, QStringLiteral("Municipios"), CamposMunicipio(),
        RecnoMunicipio, valoresAGrabar(), RecnoMunicipio > 0 ? m_mostrado : std::nullopt, &campoCambiado);
}

// For example « ES 28 28013 ».
QString frmMunicipiosAdo::textoClave() const
{
    return QStringLiteral("« ") + texto(1) + QLatin1Char(' ') + texto(2) + QLatin1Char(' ') + texto(3)
        + QStringLiteral(" »");
}

bool frmMunicipiosAdo::confirmaAnula()
{
    const QString k = textoClave();
    // The second button is the default, so a plain Enter answers No.
    return MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Realmente Desea Anular el Registro ") + k
                   + QStringLiteral("?") + SaltosDeLinea(3),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Permiso para Anular Registro ") + k)
        == vbYes;
}

// A failure returns with the window untouched. A record already gone is reported to the user, but
// the caller gets Anulado just as for one deleted here, so both cases end alike.
ResultadoAnula frmMunicipiosAdo::anula()
{
    const ResultadoAnula r = AnulaFichaPorRecno(Estado().ConexionVelmor, QStringLiteral("Municipios"), RecnoMunicipio);
    if (r == ResultadoAnula::Fallo)
        return r;
    // Deleted or gone, the postal code is emptied with what it showed.
    frameCodigo->setEnabled(true);
    if (r == ResultadoAnula::Desaparecido)
        avisaDesaparecido();
    txtCodRgtro(3)->clear();
    return ResultadoAnula::Anulado;
}

void frmMunicipiosAdo::avisaDesaparecido()
{
    MuestraMensaje(QStringLiteral("Desaparecido Registro «") + textoClave() + QStringLiteral("»"), vbInformation);
}

QString frmMunicipiosAdo::tecla(QWidget*, const QString& texto) { return FiltraYMayusculas(texto); }

void frmMunicipiosAdo::cambioValor(QWidget* caja)
{
    // While the codes can still be typed, a change in the values comes from a look-up and is no
    // edit.
    if (!frameCodigo->isEnabled())
        MantenimientoFichero::cambioValor(caja);
}

void frmMunicipiosAdo::cambioReExpedicion()
{
    const Qt::CheckState s = chkReExpedicion->checkState();
    lblReExpedicion->setText(s == Qt::Checked ? QStringLiteral("SI Existe ReExpedición")
            : s == Qt::Unchecked              ? QStringLiteral("NO Existe ReExpedición")
                                              : QStringLiteral("Indicar si o no, Existe ReExpedición"));
    // The label above is refreshed in every case, loads included. Beyond this point stands an
    // answer given during editing, which counts as a change and leads on to the zone.
    if (CargandoDatos || frameCodigo->isEnabled() || s == Qt::PartiallyChecked)
        return;
    MarcaCambios();
    ponFoco(txtCdZona);
}

// With zones, Enter goes from the name to the check box, then the zone, then Save. Without them
// the name leads straight to Save, or to Undo while Save is disabled.
void frmMunicipiosAdo::enterEnValor(QWidget* caja)
{
    if (caja == txtTxMuni && m_conZonas) {
        ponFoco(chkReExpedicion);
        return;
    }
    if (caja == chkReExpedicion) {
        // An unanswered question keeps the focus.
        if (chkReExpedicion->checkState() != Qt::PartiallyChecked)
            ponFoco(txtCdZona);
        return;
    }
    ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
}

QString frmMunicipiosAdo::objetivoDeValor(QWidget* caja) const
{
    return caja == txtCdZona ? kObjetivoZona : QString();
}

void frmMunicipiosAdo::busca(const QString& objetivo)
{
    if (objetivo != kObjetivoZona)
        return;
    const PeticionBusca p = PeticionGeneral(QStringLiteral("TblZonas"),
        QStringLiteral("Recno, ZO_Codigo, ZO_TxZona"), QStringLiteral("ZO_Codigo"));
    // A search left without a choice keeps the zone as it was, and the focus returns to its box
    // either way.
    if (const auto r = EligeEnBusqueda(buscador, p, { QStringLiteral("ZO_Codigo") }))
        txtCdZona->setText(r->value(0).toString());
    ponFoco(txtCdZona);
}

// Towns have a search of their own because the result is one record, not just a code. Thus
// peticionCodigo and ponCodigoElegido need to tell apart just the country and the province.
void frmMunicipiosAdo::buscaEnCodigo(int i)
{
    if (i == 3)
        buscaMunicipio();
    else
        MantenimientoFichero::buscaEnCodigo(i);
}

PeticionBusca frmMunicipiosAdo::peticionCodigo(int i) const
{
    if (i == 1)
        return PeticionPaises();
    PeticionBusca p = PeticionProvincias(texto(1));
    // The country is in its box already.
    p.campos = QStringLiteral("Recno, CdProvi, TxProvi");
    return p;
}

void frmMunicipiosAdo::ponCodigoElegido(int i, qint64 recno)
{
    const Base& b = Estado().ConexionVelmor;
    if (i == 1) {
        if (const auto cd = CdPaisPorRecno(recno))
            txtCodRgtro(1)->setText(*cd);
        return;
    }
    if (const auto r = LeeCamposPorRecno(
            b, QStringLiteral("Provincias"), { QStringLiteral("CdPais"), QStringLiteral("CdProvi") }, recno)) {
        // The country goes in first, as the province's name is looked up under the country in its
        // box. A record that cannot be read leaves both boxes alone.
        txtCodRgtro(1)->setText(r->value(0).toString());
        txtCodRgtro(2)->setText(r->value(1).toString());
    }
}

void frmMunicipiosAdo::buscaMunicipio()
{
    if (const auto a = ControlaBuscaMunicipio(texto(1), texto(2))) {
        MuestraAviso(*a);
        ponFoco(txtCodRgtro(a->foco));
        return;
    }
    // With no search window set, the result is 0, the same as nothing chosen.
    const qint64 recno = buscador ? buscador(PeticionMunicipios(texto(1), texto(2), texto(3))) : 0;
    VieneDeBusca = true;
    RecnoMunicipio = 0;
    const std::optional<Municipio> m = recno > 0 ? MunicipioPorRecno(recno) : std::nullopt;
    if (m) {
        const bool antes = CargandoDatos;
        // Lowered while the codes are written, so they do not pass for a load. VieneDeBusca keeps
        // the postal code from being looked up meanwhile.
        CargandoDatos = false;
        txtCodRgtro(1)->setText(m->cdPais);
        txtCodRgtro(2)->setText(m->cdProvi);
        txtCodRgtro(3)->setText(m->cdMuni);
        CargandoDatos = antes;
        // This must follow the codes: buscaCodigo clears the options each time it runs, and may
        // clear the town's values too.
        seleccionaOpcion(0);
        muestraMunicipio(*m);
        lblTxMuni->setText(m->txMuni);
    } else {
        // Nothing chosen: no town is on show, so nothing can be saved over it.
        limpiaOpciones();
        RecnoMunicipio = -1;
    }
    VieneDeBusca = false;
    // Raised after seleccionaOpcion, which ends by lowering it, and before the focus moves:
    // entraCodigo uses it up on entering the box and leaves the options as they are.
    OpcionPorPrograma = m.has_value();
    ponFoco(txtCodRgtro(3));
}

} // namespace velmor

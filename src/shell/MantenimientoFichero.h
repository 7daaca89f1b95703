#pragma once
// The cycle of the small maintenance windows: code boxes txtCodRgtro (from 1) in
// frameCodigo, value boxes in frameDatos1, the record buttons and the side buttons.
// Code entry: a change of a code box looks the record up; New or Modify (or Enter in
// the last code box) begins values entry, which Save, Delete or Undo end. A window of
// the family builds its boxes, then says what its table is and what differs.

#include "shell/Enlaces.h"
#include "shell/FunMantenimiento.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmor
{

class MantenimientoFichero : public QDialog
{
    Q_OBJECT
public:
    MantenimientoFichero(const QString& nombre, const QString& titulo, QWidget* parent = nullptr);

    QGroupBox* frameCodigo = nullptr;
    QGroupBox* frameDatos1 = nullptr;
    QGroupBox* frameBotones = nullptr;
    QPushButton* cmdMod = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdMnuMntos = nullptr;

    // Code box i, from 1.
    QLineEdit* txtCodRgtro(int i) const { return m_codigos.value(i - 1); }
    int numCodigos() const { return int(m_codigos.size()); }
    // What the search button fills now; empty for nothing.
    QString objetivoBusca() const { return m_objetivo; }

    // The search dialog: the Recno chosen, 0 for none.
    std::function<qint64(const PeticionBusca&)> buscador = LanzaBuscaRecno;

protected:
    // Building, in the window's constructor.
    QLineEdit* anadeCodigo(const QRect& donde, int longitud);
    void anadeValor(QWidget* caja);
    // Frames and buttons placed for frames of that width and those heights (twips).
    void disena(int ancho, int altoCodigo, int altoDatos);
    // After disena: the box `caja` of the values frame as wide as `ancho` pixels, or as
    // what the screen leaves (its width less three times the frame's left margin, 500
    // twips and the box's left offset); the frame ending that margin past the box, the
    // window three margins wider than the frame, and the side buttons in FrameSaleBusca,
    // on the code frame's line, its right edge on the values frame's.
    void ajustaAValores(QWidget* caja, int ancho);
    // Width of n letters c in the window's font.
    int anchoLetras(int n, QChar c) const;
    // After the boxes: places the window and empties them.
    void carga(int version);

    // The table and the code and values on screen, for the generic read and write.
    virtual FichaTabla ficha() const = 0;
    virtual QVariantList clave() const;
    // Text of the code in the delete question and the vanished box.
    virtual QString textoClave() const;
    // Title of the delete question.
    virtual QString tituloAnula() const;
    // Title and text of the box of a record deleted meanwhile.
    virtual QString textoDesaparecido() const;
    // The refusal of a save: a field another workstation changed (empty when not
    // known), or the record it deleted.
    virtual QString textoCambiado(const QString& campo) const;
    QString textoAnuladoPorOtro() const;
    virtual QVariantList valoresAGrabar() const = 0;
    // Shows a stored row, or empties the values (nothing).
    virtual void muestraValores(const std::optional<QVariantList>& v) = 0;

    // Look-up of code box i: the last one reads the record, the others may show a
    // description. Runs with CargandoDatos set.
    virtual void buscaCodigo(int i);
    virtual bool DatosCorrectos() = 0;
    // False (its message shown) when the record may not be deleted.
    virtual bool permiteAnular() { return true; }
    // Delete stays disabled for the record (after Modify).
    virtual bool protegido() const { return false; }
    // Run before values entry begins; false refuses it.
    virtual bool antesDeEditar(bool /*nuevo*/) { return true; }
    // The key typed into a box, already past Enter, Esc and Backspace: the text to insert,
    // empty to drop it. Default: upper case.
    virtual QString tecla(QWidget* caja, const QString& texto);
    // A user change of a value box; default: Save when the box is not empty.
    virtual void cambioValor(QWidget* caja);
    // Enter in a value box; default: the next value box, from the last Save or Undo.
    virtual void enterEnValor(QWidget* caja);
    // Enter in a code box that is not empty.
    virtual void enterEnCodigo(int i);
    // Esc in a code box on an unchanged code; true when the window did something else.
    virtual bool escapeSinCambio(int /*i*/) { return false; }
    // Whether the focus on a code box looks the record up.
    virtual bool buscaAlEntrar() const { return true; }
    // The records the save of the values on screen hangs on, read again under the lock.
    virtual QList<Dependencia> dependencias() const { return {}; }
    // The write and the delete of the record on screen; the write runs under the
    // semaphore, inside the transaction that reads its records again.
    virtual ResultadoGraba graba();
    virtual ResultadoAnula anula();
    // A search with its own target (a value box's); default none.
    virtual void busca(const QString& objetivo);
    // A value box's own search target; empty for none.
    virtual QString objetivoDeValor(QWidget* /*caja*/) const { return {}; }
    // The search of code box i: table, columns and key field.
    virtual PeticionBusca peticionCodigo(int i) const;
    virtual QString camposBusca() const;
    // Writes the chosen row's code into the boxes; default the key fields of ficha().
    virtual void ponCodigoElegido(int i, qint64 recno);

    // The run of a save: written, refused by what it found (rolled back, for the
    // caller to tell) or failed (its error pending).
    // Runs `escribe` under the semaphore, inside the transaction where dependencias()
    // are read again first: true when it ran and its outcome is the caller's to tell;
    // false when a record gone, or a failure, has been told (the values stay).
    bool grabaBajoSemaforo(const std::function<PasoGraba()>& escribe);

    // Steps of the cycle a window may run itself.
    void MarcaCambios();
    void EntraEnValores();
    virtual void vuelveACodigo();
    void ponFoco(QWidget* w);
    virtual void entraCodigo(int i);
    // The look-up of code box i, as a change of its text runs it.
    void cambioCodigo(int i);
    // The delete question; true on Yes.
    virtual bool confirmaAnula();
    // The box of a record deleted meanwhile.
    virtual void avisaDesaparecido();
    // The box of a new record another workstation added meanwhile.
    void avisaAltaPorOtro();
    // The search of code box i, then the focus back on it.
    virtual void buscaEnCodigo(int i);
    virtual void entraValor(QWidget* caja);
    // A key in a value box before the cycle's handling; true when it was dealt with.
    virtual bool teclaPrevia(QWidget* /*caja*/, QKeyEvent* /*k*/) { return false; }
    // Run once values entry has begun by New or Modify.
    virtual void alEditar(bool /*nuevo*/) { }
    // Where Undo answered No and a refused delete leave the focus.
    virtual QWidget* focoUndo() const { return primerValor(); }
    // Values shown and the RECNO of their row (0 leaves a re-made row unchecked).
    void ponMostrados(const std::optional<QVariantList>& v, qint64 recno = 0)
    {
        m_mostrados = v;
        m_recnoMostrado = v ? recno : 0;
    }
    void ponObjetivo(const QString& objetivo);
    // Puts a text into a box under CargandoDatos.
    void rellena(QLineEdit* caja, const QString& texto);
    QString texto(int i) const;
    QWidget* primerValor() const { return m_valores.value(0); }
    const QList<QWidget*>& valores() const { return m_valores; }
    bool esNuevo() const { return EsNuevo; }
    bool edicionNueva() const { return m_edicionNueva; }
    // Values read by the last look-up of the record.
    const std::optional<QVariantList>& mostrados() const { return m_mostrados; }
    qint64 recnoMostrado() const { return m_recnoMostrado; }
    // The box that shows a value field of ficha(); default the one named after it.
    virtual QWidget* cajaDeCampo(const QString& campo) const;
    // How the refusal names a value field: its box's caption, else the field itself.
    virtual QString rotuloCampo(const QString& campo) const;
    // The field another workstation changed, named by graba() when it answers Cambiado.
    QString campoCambiado;

    bool CargandoDatos = false;
    bool EsNuevo = false;
    bool PrimeraActivacion = false;
    bool FormularioListo = true;

    void cmdNew_Click();
    void cmdMod_Click();
    void cmdGraba_Click();
    void cmdAnula_Click();
    void cmdUndo_Click();
    void cmdBusca_Click();

    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool teclaCodigo(int i, QKeyEvent* k);
    bool teclaValor(QWidget* caja, QKeyEvent* k);
    void restauraValor(QWidget* caja);
    static QString textoDe(const QWidget* caja);
    static void ponTextoDe(QWidget* caja, const QString& t);

    QList<QLineEdit*> m_codigos;
    QList<QWidget*> m_valores;
    QString m_objetivo;
    bool m_edicionNueva = false;
    std::optional<QVariantList> m_mostrados;
    qint64 m_recnoMostrado = 0;
};

// Messages of the family, framed with four line breaks before and three after.
QString EnMarco(const QString& texto);

// Runs an item of the main window's maintenance menu by its name ("mnuPaises"), as if
// chosen there (its permission asked); false when there is no such item.
bool EjecutaMenuMantenimientos(const QString& nombre);

} // namespace velmor

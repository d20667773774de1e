#pragma once
// "Consulta...": the list lookup window. It runs one statement, shows each
// row as a row of ListView1 with one column per result column and one search
// combo above each column, and lets the operator pick one row (or check
// several). The lookup class (Lib_ClsCons3) creates one for each lookup,
// fills the public members, shows it modally, reads ValorDevuelto / Valores
// and releases it: accept and cancel only hide the window.
//
// In the window:
//   - typing in a search combo jumps to the first row whose column begins
//     with the text; F5 narrows the statement on the server by that text
//     (successive searches add up; "Nueva Busqueda" goes back);
//   - a click on a header sorts the list by that column (date columns are
//     reordered on the server);
//   - letters typed in the list go to the last search combo used;
//   - Insert / Delete change the "**Cantidad**" column when UsaCantidades;
//   - F12 reports the selected article as a stock shortage;
//   - in an article lookup a click on a row shows its equivalent articles.

#include <memory>
#include <optional>
#include <string>

#include "ado/Recordset.h"
#include "forms/Form.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/SentenciaBusqueda.h"

class Lib_FrmCons3 : public forms::Form {
public:
    Lib_FrmCons3();
    ~Lib_FrmCons3() override;

    // ---- Public members (inputs set before loading, answers read after) ----
    vb::Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    // "SI" turns on the stock colouring of article rows.
    std::string MuestraStock;
    // The statement; blank: the caller fills the list itself.
    std::string Sql;
    // Column whose value the chosen row returns; also matched against
    // ValoresDefault.
    std::string CampoDevuelto;
    // Further columns of the chosen row handed back in Valores.
    ColeccionPtr CmpsDevueltos;
    // Rows carry check boxes (multiple choice).
    bool CheckBoxes = false;
    // Not read by the window.
    std::string gConnString;
    // The answer of a single choice.
    std::string ValorDevuelto;
    // Text put into the first search combo after loading.
    std::string FiltroInicial;
    // Not read by the window.
    std::string CampoBusqueda;
    // The list keeps itself sorted by its first column.
    bool OrdenarPorLwv = false;
    // Values of the checked rows (or of CmpsDevueltos); new at every load.
    ColeccionPtr Valores;
    // New and empty at every load; nothing adds to it.
    ColeccionPtr Cantidades;
    // Quantities may be entered in the "**Cantidad**" column.
    bool UsaCantidades = false;
    // Values whose rows start checked (comma-separated); "@10" widens the
    // columns of non-article statements by 10 characters.
    std::string ValoresDefault;
    // The F5 search matches anywhere in the column.
    bool CfgUsaConsultaLIKE = false;
    // Column widths are saved at unload.
    bool GrabarCfg = false;
    // Use gDBConsulta() instead of gDB().
    bool UsarUDBC = false;

    // ---- Controls ----
    forms::CommandButton& CmdNuevo = New<forms::CommandButton>("CmdNuevo");
    forms::CommandButton& CmdTodos = New<forms::CommandButton>("CmdTodos");
    forms::CommandButton& CmdConfigurar = New<forms::CommandButton>("CmdConfigurar");
    forms::Label& Label1 = New<forms::Label>("Label1");
    forms::PictureBox& picFields = New<forms::PictureBox>("picFields");
    forms::ControlArray<forms::ComboBox>& CmbSearch = NewArray<forms::ComboBox>("CmbSearch");
    forms::ListView& ListView1 = New<forms::ListView>("ListView1");
    forms::ImageList& ImageArticulos = New<forms::ImageList>("ImageArticulos");
    forms::FlexGrid& MSFlexGrid1 = New<forms::FlexGrid>("MSFlexGrid1");
    forms::ControlArray<forms::Label>& lblFieldName = NewArray<forms::Label>("lblFieldName");
    forms::HScrollBar& HScroll1 = New<forms::HScrollBar>("HScroll1");
    forms::Frame& Frame1 = New<forms::Frame>("Frame1");
    forms::CommandButton& CmdAceptar = New<forms::CommandButton>("CmdAceptar");
    forms::CommandButton& CmdCancelar = New<forms::CommandButton>("CmdCancelar");
    forms::CommandButton& CmdNueva = New<forms::CommandButton>("CmdNueva");

    // ---- Methods ----
    // Reloads the list ordered by the column Cual (on the server).
    void OrdenarPorFecha(const std::string& Cual);
    void CalcularAncho();
    // Fills the rows from the open result (both arguments are ignored).
    void Leer(long Cdesde, int Cuantas);
    bool existeEnImage(const std::string& Key) const;
    void Encolumnar();
    // 1-based row whose column Clave (0: the first) begins with QueValor; 0 none.
    long Busqueda(long Clave, const std::string& QueValor);
    // 1-based column whose caption equals the name; 0 none.
    int IndiceColumna(const std::string& Columna);
    void CargaArticulosSimilares(const std::string& IdArticulo);
    void InicializaGridSimilares();
    bool TieneSimilares();

    // ---- Events ----
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void CmbSearch_GotFocus(int index);
    void CmbSearch_LostFocus(int index);
    void CmbSearch_Change(int index);
    void CmbSearch_Click(int index);
    void CmbSearch_KeyDown(int index, int& keyCode, int shift);
    void CmbSearch_KeyPress(int index, int& keyAscii);
    void ListView1_KeyDown(int& keyCode, int shift);
    void ListView1_DblClick();
    void ListView1_ItemClick(forms::ListItem& item);
    void ListView1_ColumnClick(forms::ColumnHeader& column);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void CmdNuevo_Click();
    void CmdConfigurar_Click();
    void CmdTodos_Click();
    void HScroll1_Change();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyPress(int& keyAscii);

    // ---- Read by tests and the lookup class ----
    const std::string& Tabla() const { return mTabla; }
    const std::string& SqlInicial() const { return mSqlInicial; }
    bool EsConsultaArticulos() const { return mEsConsultaArticulos; }
    bool MostrarImagen() const { return mMostrarImagen; }
    // The thumbnail folder of article pictures (program folder, the setting
    // "RUTAIMAGENES", "thumbs" + size digit).
    std::string CarpetaMiniaturas(const std::string& rutaImagenes) const;

    // The quantity column's caption.
    static constexpr const char* kColumnaCantidad = "**Cantidad**";

private:
    void LeerAnchosColumnas();
    void GrabarAnchosColumnas();
    void BusquedaServidor(int index);
    void CambiaCantidad(int keyCode, int shift);
    void InformaFaltante();
    // The value of a field as text (Null as "").
    static std::string TextoCampo(ado::Recordset& rs, long i);
    std::string TextoCelda(ado::Recordset& rs, long i);
    bool EsColumnaNumerica(ado::Recordset& rs, long i);
    std::string ColorFila(ado::Recordset& rs);

    bool mEsConsultaArticulos = false;
    bool mMostrarImagen = false;
    std::string mTamanoImagen;
    std::string mTabla;
    std::string mSqlInicial;
    // The statement the searches build, split from mSqlInicial at the first search.
    std::optional<SentenciaBusqueda> mBusqueda;
    std::unique_ptr<ado::Recordset> mRs;
    forms::ListItem* mItem = nullptr;
    int mIndiceBusqueda = 0;
    // A key of the list was sent to a search box (its character is not typed again).
    bool mTeclaDesviada = false;
    // Columns of the result, by position, as they were built (field names).
    std::vector<std::string> mCampos;
};

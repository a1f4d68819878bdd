/*
 * Turns a pair of GLSL sources into a linked program and a list of its active uniforms, through
 * which values are uploaded later. gpu_program_build sends both stages through compile_stage,
 * links them and lets build_uniform_list record each uniform's location, shape and texture unit.
 * The setters then choose their GL call from the shape that Describe derived. All of it needs a
 * current GL context, and building or setting leaves that program in use.
 */
#include "platform/gpu/gpu_program.h"

#include <epoxy/gl.h>

#include <cstring>

namespace {

// Raised only after a successful link and lowered only when a non-empty program is released, so
// failed builds leave it alone.
int live_program_count = 0;

// The user's main runs first; the wrapper then maps its position as the fixed pipeline does.
const char* const kVertexPrologue = "#define main pv_user_main\n";
// The #undef has to come before the real main, or that one would be renamed too. The offsets are
// multiplied by w so that they survive the perspective divide. Depth 0..w becomes -w..w: with w =
// 1, z = 0 gives -1 and z = 1 gives 1.
const char* const kVertexEpilogue = R"(
#undef main
uniform vec3 pv_ClipAdjust;
void main() {
    pv_user_main();
    vec4 p = gl_Position;
    gl_Position = vec4(p.x + pv_ClipAdjust.x * p.w, pv_ClipAdjust.z * p.y + pv_ClipAdjust.y * p.w,
                       2.0 * p.z - p.w, p.w);
}
)";

// Splits a leading "#version" line off the source; without one the core 3.3 version is used.
void split_version(const char* source, std::string& version, std::string& body) {
    const char* p = source;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    // GLSL wants #version ahead of other code, so the line is cut off to let the prologue go in
    // after it. "#version 150\nvoid main…" gives "#version 150\n" and a body starting at "void".
    if (std::strncmp(p, "#version", 8) == 0) {
        const char* end = std::strchr(p, '\n');
        version.assign(p, end != nullptr ? size_t(end - p) : std::strlen(p));
        version += '\n';
        body = end != nullptr ? end + 1 : "";
    } else {
        version = "#version 330 core\n";
        body = source;
    }
}

GLuint compile_stage(GLenum kind, const char* source, std::string& error) {
    std::string version, body;
    split_version(source, version, body);
    const bool vertex = kind == GL_VERTEX_SHADER;
    // The fragment stage passes empty strings for the wrapper, so the count of four holds for
    // both. The pointers reach into version and body, which must outlive glShaderSource.
    const char* parts[4] = {version.c_str(), vertex ? kVertexPrologue : "", body.c_str(),
                            vertex ? kVertexEpilogue : ""};
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 4, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminating null. At least one character is kept even
        // for an empty log, and the resize below cuts the text at its first null.
        error.assign(size_t(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, error.data());
        error.resize(std::strlen(error.c_str()));
        if (error.empty()) error = "compilation failed";
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Types not listed keep one column and one row and count as floats. For samplers, unit 0 is only a
// mark that build_uniform_list replaces with the real unit.
void Describe(GpuUniform& u) {
    switch (u.gl_type) {
        case GL_FLOAT_VEC2:
            u.columns = 2;
            break;
        case GL_FLOAT_VEC3:
            u.columns = 3;
            break;
        case GL_FLOAT_VEC4:
            u.columns = 4;
            break;
        case GL_FLOAT_MAT2:
            u.columns = u.rows = 2;
            break;
        case GL_FLOAT_MAT3:
            u.columns = u.rows = 3;
            break;
        case GL_FLOAT_MAT4:
            u.columns = u.rows = 4;
            break;
        case GL_INT:
        case GL_BOOL:
            u.is_integer = true;
            break;
        case GL_INT_VEC2:
        case GL_BOOL_VEC2:
            u.is_integer = true, u.columns = 2;
            break;
        case GL_INT_VEC3:
        case GL_BOOL_VEC3:
            u.is_integer = true, u.columns = 3;
            break;
        case GL_INT_VEC4:
        case GL_BOOL_VEC4:
            u.is_integer = true, u.columns = 4;
            break;
        case GL_SAMPLER_2D:
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_3D:
            u.is_integer = true;
            u.sampler_unit = 0;
            break;
        default:
            break;
    }
}

void build_uniform_list(GpuProgram& program) {
    GLint count = 0, longest = 0;
    glGetProgramiv(program.gl_name, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program.gl_name, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::string name(size_t(longest > 0 ? longest : 1), '\0');
    // glUniform1i below writes to the program in use, so this one has to be current before the
    // loop.
    glUseProgram(program.gl_name);
    int next_unit = 0;
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.gl_name, GLuint(i), longest, &length, &size, &type, name.data());
        GpuUniform u;
        u.name.assign(name.data(), size_t(length));
        // GL reports an array as "name[0]"; the bare name gives the location of its first element.
        if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "[0]") == 0)
            u.name.resize(u.name.size() - 3);
        u.location = glGetUniformLocation(program.gl_name, u.name.c_str());
        if (u.name == "pv_ClipAdjust") {
            program.clip_adjust = u.location;
            continue;
        }
        if (u.location < 0) continue;  // block members
        u.gl_type = type;
        u.elements = size;
        Describe(u);
        // A mat4 array of 10 takes 10 * 4 * 16 = 640 bytes; a lone float still takes 16.
        program.uniform_bytes += size_t(u.elements) * size_t(u.rows > 1 ? u.columns : 1) * 16;
        if (u.sampler_unit == 0) {
            u.sampler_unit = next_unit++;
            glUniform1i(u.location, u.sampler_unit);
        }
        program.uniforms.push_back(std::move(u));
    }
}

}  // namespace

bool gpu_program_build(GpuProgram& program, const char* vertex_source, const char* fragment_source,
                       std::string& error, int& failing_stage) {
    // Only clears the struct: a program it still holds must be released before the call.
    program = GpuProgram();
    GLuint vs = compile_stage(GL_VERTEX_SHADER, vertex_source, error);
    if (vs == 0) {
        failing_stage = 0;
        return false;
    }
    GLuint fs = compile_stage(GL_FRAGMENT_SHADER, fragment_source, error);
    if (fs == 0) {
        glDeleteShader(vs);
        failing_stage = 1;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Bindings take effect at link time, so they must precede glLinkProgram.
    for (int i = 0; i < kGpuAttributeCount; ++i) glBindAttribLocation(p, GLuint(i), kGpuAttributes[i].name);
    glLinkProgram(p);
    // GL keeps attached shaders until the program goes, so they can be flagged for deletion
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        error.assign(size_t(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(p, length, nullptr, error.data());
        error.resize(std::strlen(error.c_str()));
        if (error.empty()) error = "link failed";
        glDeleteProgram(p);
        failing_stage = 1;
        return false;
    }
    program.gl_name = p;
    build_uniform_list(program);
    ++live_program_count;
    return true;
}

void gpu_program_release(GpuProgram& program) {
    if (program.gl_name != 0) {
        glDeleteProgram(program.gl_name);
        --live_program_count;
    }
    program = GpuProgram();
}

int gpu_program_live_count() {
    return live_program_count;
}

// Values hold count * columns * rows floats. Transpose matters to matrices only; row-major values
// need it to be true.
void gpu_program_set_floats(const GpuProgram& program, const GpuUniform& u, int count, const float* v,
                            bool transpose) {
    if (program.gl_name == 0 || count < 1) return;
    glUseProgram(program.gl_name);
    const GLboolean t = transpose ? GL_TRUE : GL_FALSE;
    if (u.rows == 4 && u.columns == 4) return glUniformMatrix4fv(u.location, count, t, v);
    if (u.rows == 3 && u.columns == 3) return glUniformMatrix3fv(u.location, count, t, v);
    if (u.rows == 2 && u.columns == 2) return glUniformMatrix2fv(u.location, count, t, v);
    switch (u.columns) {
        case 1:
            return glUniform1fv(u.location, count, v);
        case 2:
            return glUniform2fv(u.location, count, v);
        case 3:
            return glUniform3fv(u.location, count, v);
        default:
            return glUniform4fv(u.location, count, v);
    }
}

// Serves samplers too, as they have one column; the unit recorded in the uniform list does not
// change.
void gpu_program_set_ints(const GpuProgram& program, const GpuUniform& u, int count, const int* v) {
    if (program.gl_name == 0 || count < 1) return;
    glUseProgram(program.gl_name);
    switch (u.columns) {
        case 1:
            return glUniform1iv(u.location, count, v);
        case 2:
            return glUniform2iv(u.location, count, v);
        case 3:
            return glUniform3iv(u.location, count, v);
        default:
            return glUniform4iv(u.location, count, v);
    }
}
